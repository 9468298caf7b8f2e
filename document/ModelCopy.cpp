/*
 * Builds an independent model by cloning descriptors, then rows, then carrying settings over one
 * by one, so a setting added to the model needs its own line here.
 */
#include "ModelCopy.h"

std::unique_ptr<EcaModel> CopyModel(const EcaModel& model)
{
    auto copy = std::make_unique<EcaModel>();
    for (const Parameter* variable : model.variables())
        copy->appendVariable(new Parameter(*variable));
    for (const ModelVector* vector : model.vectors())
        copy->appendRow(std::make_unique<ModelVector>(*vector));
    copy->setNormalizationMethod(model.normalizationMethod());
    // Values were copied as they stand, so this flag must match the source, or normalized numbers
    // would pass for user units.
    copy->setNormalized(model.isNormalized());
    copy->setLoadError(model.loadError());
    copy->setPenaltyMethod(model.penaltyMethod());
    copy->setPenaltyCoefficient(model.penaltyCoefficient());
    copy->setLocalErrorSwitch(model.localErrorSwitch());
    copy->setLocalErrorSignMode(model.localErrorSignMode());
    copy->setProgressCallback(model.progressCallback(), model.progressData());
    copy->setProgressStep(model.progressStep());
    return copy;
}
