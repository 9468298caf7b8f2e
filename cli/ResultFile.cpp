#include "ResultFile.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include "document/DocumentTexts.h"

#include "TAtomicFile.h"
#include "TCNumber.h"
#include "TUserServices.h"

#include <iostream>

ResultFile::ResultFile(const std::optional<std::string>& path, TUserServices& services)
    : Path(path.value_or("")), Services(services)
{
    if (!path)
        return;
    File = std::make_unique<TAtomicFile>(*path, true);
    if (!File->IsOpen())
        Fail();
}

ResultFile::~ResultFile() = default;

std::ostream& ResultFile::Stream()
{
    return File ? File->Stream() : std::cout;
}

void ResultFile::Commit()
{
    if (File) {
        if (!File->Commit())
            Fail();
        return;
    }
    std::cout.flush();
    if (!std::cout)
        throw CliFailure(ExitCode::File, "standard output could not be written");
}

void ResultFile::Fail() const
{
    Services.MessageBox({.Text = TCNumber::Format(DocumentTexts::WriteFailed, Path.c_str()),
                         .Caption = DocumentTexts::ErrorCaption,
                         .Icon = TMsgIcon::Stop});
    throw CliFailure(ExitCode::File, "");
}
