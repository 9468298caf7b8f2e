/*
 * Gives a command one stream for its result, either an atomic file or standard output, and ends
 * the command when opening or writing fails. Commit must come last.
 */
#include "ResultFile.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include "document/DocumentTexts.h"

#include "TAtomicFile.h"
#include "TCNumber.h"
#include "TSystemReason.h"
#include "TUserServices.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

ResultFile::ResultFile(const std::optional<std::string>& path, TUserServices& services)
    : Path(path.value_or("")), Services(services)
{
    if (!path)
        return;
    File = std::make_unique<TAtomicFile>(*path, true);
    if (!File->IsOpen())
        Fail(File->SystemError());
}

// Defined here because the unique_ptr needs the complete TAtomicFile to delete it, and the header
// just declares that class.
ResultFile::~ResultFile() = default;

std::ostream& ResultFile::Stream()
{
    return File ? File->Stream() : std::cout;
}

void ResultFile::Commit()
{
    if (File) {
        if (!File->Commit())
            Fail(File->SystemError());
        return;
    }
    FinishStandardOutput();
}

void ResultFile::FinishStandardOutput()
{
    // A text longer than the stream's buffer (a command's help) fails while it is written, and only
    // errno then holds why: keep it.
    if (!std::ferror(stdout) && std::cout)
        errno = 0;
    // Two buffers may hold text: the flush of cout hands its characters on to stdout, and fflush
    // then passes them to the system. Both states are checked afterwards, so an earlier failure
    // counts too.
    std::cout.flush();
    if (std::fflush(stdout) != 0 || !std::cout || std::ferror(stdout))
        throw CliFailure(ExitCode::File, TSystemReason::Append("standard output could not be written", errno));
}

void ResultFile::Fail(int error) const
{
    Services.MessageBox({.Text = TSystemReason::Append(TCNumber::Format(DocumentTexts::WriteFailed, Path.c_str()), error),
                         .Caption = DocumentTexts::ErrorCaption,
                         .Icon = TMsgIcon::Stop});
    throw CliFailure(ExitCode::File, "");
}
