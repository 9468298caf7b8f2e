#include "ModelVector.h"

#include "MissingValue.h"

#include <algorithm>

ModelVector::ModelVector(int length, int growthStep)
{
    setGrowthStep(growthStep);
    resize(length);
}

ModelVector::ModelVector(const ModelVector& other)
    : slots_(other.slots_.begin(), other.slots_.begin() + other.length_),
      comment_(other.comment_),
      length_(other.length_),
      growthStep_(other.growthStep_)
{
}

ModelVector& ModelVector::operator=(const ModelVector& other)
{
    if (this != &other) {
        slots_.assign(other.slots_.begin(), other.slots_.begin() + other.length_);
        comment_ = other.comment_;
        length_ = other.length_;
        growthStep_ = other.growthStep_;
    }
    return *this;
}

void ModelVector::clear()
{
    slots_ = {};
    comment_ = {};
    length_ = 0;
}

void ModelVector::setGrowthStep(int growthStep)
{
    growthStep_ = std::max(growthStep, 1);
}

void ModelVector::resize(int length)
{
    length = std::max(length, 0);
    const int newCapacity = length == 0 ? 0 : ((length - 1) / growthStep_ + 1) * growthStep_;
    if (newCapacity != capacity())
        slots_.resize(static_cast<std::size_t>(newCapacity), MISSING_VALUE);
    length_ = length;
}

void ModelVector::insert(int index, float value)
{
    resize(length_ + 1);
    std::copy_backward(slots_.begin() + index, slots_.begin() + length_ - 1, slots_.begin() + length_);
    slots_[static_cast<std::size_t>(index)] = value;
}

float ModelVector::remove(int index)
{
    const float removed = slots_[static_cast<std::size_t>(index)];
    std::copy(slots_.begin() + index + 1, slots_.begin() + length_, slots_.begin() + index);
    // The freed slot must not bring the old value back if the row grows again without reallocating.
    slots_[static_cast<std::size_t>(length_ - 1)] = MISSING_VALUE;
    resize(length_ - 1);
    return removed;
}

void ModelVector::append(float value)
{
    resize(length_ + 1);
    slots_[static_cast<std::size_t>(length_ - 1)] = value;
}

void ModelVector::fill(float value)
{
    std::fill(slots_.begin(), slots_.end(), value);
}

bool ModelVector::isEmpty() const
{
    return std::all_of(slots_.begin(), slots_.begin() + length_, isMissing);
}

bool ModelVector::hasNoInputValue(std::span<const int> inputPositions) const
{
    if (inputPositions.empty())
        return isEmpty();
    // A position beyond the row's length holds no value either.
    return std::all_of(inputPositions.begin(), inputPositions.end(),
                       [this](int position) { return position >= length_ || isMissing((*this)[position]); });
}
