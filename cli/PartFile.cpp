/*
 * Writes the result of one shard as a text header, binary data and a checksum line, and reads it
 * back. Write builds header and data in memory, hashes them and appends the hash. Read works from
 * the outside inward: signature, version, data length and checksum come first, and the header's
 * values are parsed after those hold. Both directions share the key constants and the hash
 * helpers, so a change to the layout on one side needs the same change on the other. A file that
 * fails a check ends in a CliFailure that names its path.
 */
#include "PartFile.h"

#include "CliFailure.h"
#include "ExitCode.h"

#include "document/BlockInput.h"
#include "document/FileContents.h"
#include "document/RegularFile.h"

#include "TSystemReason.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>

namespace {

// The blank belongs to the signature, so the version number starts right at Signature.size().
constexpr std::string_view Signature = "orvex-part ";
constexpr std::string_view PayloadKey = "payload";
constexpr std::string_view EndKey = "end ";
// "end " and 16 hex digits and the line end.
constexpr std::size_t TrailerSize = 4 + 16 + 1;

// Keeps a path on one header line, since a raw line end in it would split the line for Read. The
// backslash itself is doubled so that a path holding a backslash and an n, as in C:\new, is not
// read back as a line end.
std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

// Undoes escaped() from left to right, each backslash taking the character after it. Two
// backslashes and an n therefore give one backslash and an n, not a line end. A lone backslash at
// the end of the text is kept as it is.
std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    }
    return out;
}

[[noreturn]] void refuse(const std::string& path, const std::string& message)
{
    throw CliFailure(ExitCode::File, path + ": " + message);
}

// The counts and codes of a header: whole numbers from 0 to `maximum`.
long long wholeNumber(const std::string& path, std::string_view key, std::string_view text,
                      long long maximum = std::numeric_limits<long long>::max())
{
    long long value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so comparing `end` with the end of
    // the text is what refuses "12x". An empty text, a leading blank or a number too large for
    // long long comes back as an error.
    if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > maximum)
        refuse(path, "damaged: " + std::string(key) + " is not a whole number from 0 to " + std::to_string(maximum));
    return value;
}

// Makes the path independent of the working directory: data/../new.csv seen from /work becomes
// /work/new.csv. The dots are resolved on the text alone, without following links. If the working
// directory cannot be found out, the path stays as given.
std::string absolute(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

}  // namespace

std::string PartFile::ThisProgram()
{
    // Two string literals joined at compile time, so ORVEX_VERSION must be defined as a quoted
    // string.
    return "orvex-cli " ORVEX_VERSION;
}

namespace {

constexpr std::uint64_t HashStart = 0xcbf29ce484222325ULL;

// Continues a hash over more bytes, so hashing "ab" and then "c" from that result equals hashing
// "abc" at once. This lets HashOfFile and Hash agree on the same bytes however they are cut.
std::uint64_t hashOn(std::uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // would flip the upper 56 bits too, giving other hashes on other machines.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Fills the digits from the last to the first and keeps leading zeros, so the text has 16
// characters for any hash. TrailerSize and the trailer check in Read count on that width.
std::string hashText(std::uint64_t hash)
{
    char text[17];
    for (int i = 15; i >= 0; --i, hash >>= 4)
        text[i] = "0123456789abcdef"[hash & 0xF];
    return std::string(text, 16);
}

}  // namespace

std::string PartFile::Hash(std::string_view bytes)
{
    return hashText(hashOn(HashStart, bytes));
}

std::string PartFile::HashOfFile(const std::string& path)
{
    // A block at a time: the model may be large, and it is in memory already.
    const std::optional<RegularFile> file = RegularFile::Open(path);
    if (!file)
        throw CliFailure(ExitCode::File, TSystemReason::Append(path + ": cannot be read", errno));
    BlockInput input(file->Descriptor());
    // The hash is carried from block to block, so the block size has no effect on the result.
    std::uint64_t hash = HashStart;
    while (input.fill() && input.size() > 0) {
        hash = hashOn(hash, {input.begin(), input.size()});
        input.consume(input.size());
    }
    return hashText(hash);
}

void PartFile::SetModel(const std::string& path)
{
    Model = absolute(path);
    ModelHash = HashOfFile(path);
}

void PartFile::SetCases(const std::string& path, std::string_view contents)
{
    Cases = absolute(path);
    // Hashes the bytes the caller holds instead of reading the file again, so the hash belongs to
    // `contents` even if the file has changed since.
    CasesHash = Hash(contents);
}

void PartFile::SetRows(const Shard& shard, long long total)
{
    Part = shard;
    FirstRow = shard.FirstRow(total);
    // EndRow is exclusive: for shard 2/7 of 300 rows, with FirstRow 43 and EndRow 86, the count is
    // 43.
    RowCount = shard.EndRow(total) - FirstRow;
    TotalRows = total;
}

void PartFile::Write(std::ostream& out) const
{
    // The text is collected before anything goes to `out`, because the checksum in the last line
    // covers all of it.
    std::ostringstream text;
    text << Signature << FormatVersion << '\n';
    text << "program " << Program << '\n';
    text << "command " << Command << '\n';
    text << "model " << escaped(Model) << '\n';
    text << "model-hash " << ModelHash << '\n';
    // Both lines are left out together, as Read refuses one without the other.
    if (!Cases.empty()) {
        text << "cases " << escaped(Cases) << '\n';
        text << "cases-hash " << CasesHash << '\n';
    }
    for (const auto& [name, value] : Settings)
        text << "setting " << name << ' ' << value << '\n';
    text << "shard " << Part.Text() << '\n';
    // Rows are 1-based in the file and 0-based in memory; Read subtracts the 1 again.
    text << "first-row " << FirstRow + 1 << '\n';
    text << "row-count " << RowCount << '\n';
    text << "total-rows " << TotalRows << '\n';
    text << "results";
    for (const int result : Results)
        text << ' ' << result;
    text << '\n';
    text << "layout " << Layout << '\n';
    // The length in bytes lets Read step over the data without searching it, as the data may
    // contain line ends or even the text of a header line.
    text << PayloadKey << ' ' << Payload.Data().size() << '\n';
    text << Payload.Data();
    const std::string body = std::move(text).str();
    out << body << EndKey << Hash(body) << '\n';
}

PartFile PartFile::Read(const std::string& path)
{
    const std::optional<std::string> loaded = FileContents::Load(path);
    if (!loaded)
        throw CliFailure(ExitCode::File, TSystemReason::Append(path + ": cannot be read", errno));
    const std::string_view file = *loaded;
    if (!file.starts_with(Signature))
        refuse(path, "not a part file of orvex-cli (it does not begin with \"orvex-part\")");
    const std::size_t firstLineEnd = file.find('\n');
    if (firstLineEnd == std::string_view::npos)
        refuse(path, "truncated");
    const std::string version(file.substr(Signature.size(), firstLineEnd - Signature.size()));
    if (version != std::to_string(FormatVersion))
        refuse(path, "a part file of format " + version + "; this orvex-cli reads format " +
                         std::to_string(FormatVersion));

    // The header ends with the line that gives the length of the data.
    const std::size_t payloadLine = file.find("\n" + std::string(PayloadKey) + " ");
    const std::size_t payloadLineEnd =
        payloadLine == std::string_view::npos ? payloadLine : file.find('\n', payloadLine + 1);
    // This covers both a missing payload line and one without its line end, since the first case
    // passes npos on.
    if (payloadLineEnd == std::string_view::npos)
        refuse(path, "truncated");
    // The 2 stands for the line end before the key and the blank after it. With payloadLine 100
    // and "payload 10320", the digits start at 109, the line ends at 114, and 114 - 100 - 2 - 7
    // leaves 5 characters.
    const std::string_view lengthText =
        file.substr(payloadLine + 2 + PayloadKey.size(), payloadLineEnd - payloadLine - 2 - PayloadKey.size());
    const auto payloadLength = static_cast<std::size_t>(wholeNumber(path, PayloadKey, lengthText));
    const std::size_t payloadStart = payloadLineEnd + 1;
    // The sizes are subtracted rather than added, because a huge length from the file could
    // overflow a sum. The second subtraction cannot wrap, as the first comparison has already
    // shown that the data fits.
    if (file.size() - payloadStart < payloadLength || file.size() - payloadStart - payloadLength < TrailerSize)
        refuse(path, "truncated");
    const std::size_t bodyEnd = payloadStart + payloadLength;
    const std::string_view trailer = file.substr(bodyEnd);
    // The exact size also refuses bytes added after the trailer. The hash is taken up to
    // `bodyEnd`, the same bytes Write hashed.
    if (trailer.size() != TrailerSize || !trailer.starts_with(EndKey) || !trailer.ends_with('\n') ||
        trailer.substr(EndKey.size(), 16) != Hash(file.substr(0, bodyEnd)))
        refuse(path, "damaged: its checksum does not match its contents");

    // The header's lines as key and value; settings keep their order, every other key is there once.
    PartFile part;
    part.Source = path;
    // These views point into `loaded`, which has to live until the values are copied into `part`.
    std::vector<std::pair<std::string_view, std::string_view>> lines;
    // Starts after the version line and includes the line end at `payloadLine`, so the last header
    // line is complete. If the payload line follows the version line directly, the length is 0 and
    // the loop does not run.
    for (std::string_view header = file.substr(firstLineEnd + 1, payloadLine - firstLineEnd); !header.empty();) {
        const std::size_t end = header.find('\n');
        const std::string_view line = header.substr(0, end);
        header.remove_prefix(end == std::string_view::npos ? header.size() : end + 1);
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos)
            refuse(path, "damaged: a line of its header holds no value");
        if (line.starts_with("setting ")) {
            // Split at the first blank, so a setting's value may contain blanks but its name may
            // not.
            const std::string_view setting = line.substr(blank + 1);
            const std::size_t space = setting.find(' ');
            if (space == std::string_view::npos)
                refuse(path, "damaged: a setting without a value");
            part.Settings.emplace_back(setting.substr(0, space), setting.substr(space + 1));
        } else {
            lines.emplace_back(line.substr(0, blank), line.substr(blank + 1));
        }
    }
    // Looks up a header key and refuses a repeated one even when it is optional. An optional key
    // that is absent gives an empty view, the same as a key with an empty value.
    const auto value = [&](std::string_view key, bool required) -> std::string_view {
        std::string_view found;
        int count = 0;
        for (const auto& [name, text] : lines)
            if (name == key) {
                found = text;
                ++count;
            }
        if (count > 1 || (required && count == 0))
            refuse(path, "damaged: its header must give " + std::string(key) + " once");
        return found;
    };
    for (const auto& [name, text] : lines)
        if (name != "program" && name != "command" && name != "model" && name != "model-hash" && name != "cases" &&
            name != "cases-hash" && name != "shard" && name != "first-row" && name != "row-count" &&
            name != "total-rows" && name != "results" && name != "layout")
            refuse(path, "damaged: unknown line \"" + std::string(name) + "\"");

    part.Program = value("program", true);
    part.Command = value("command", true);
    part.Model = unescaped(value("model", true));
    part.ModelHash = value("model-hash", true);
    // The cases and their hash come together or not at all: a part written again must read the same.
    const std::string_view cases = value("cases", false);
    part.CasesHash = value("cases-hash", false);
    if (cases.empty() != part.CasesHash.empty())
        refuse(path, "damaged: its header gives cases without cases-hash, or cases-hash without cases");
    part.Cases = unescaped(cases);
    part.Layout = value("layout", false);
    const std::string_view shard = value("shard", true);
    const std::size_t slash = shard.find('/');
    if (slash == std::string_view::npos)
        refuse(path, "damaged: no shard " + std::string(shard));
    part.Part.Index = static_cast<int>(wholeNumber(path, "shard", shard.substr(0, slash), Shard::MostShards));
    part.Part.Count = static_cast<int>(wholeNumber(path, "shard", shard.substr(slash + 1), Shard::MostShards));
    // These two comparisons also refuse a count of 0, since no index from 1 up can be within it.
    if (part.Part.Index < 1 || part.Part.Index > part.Part.Count)
        refuse(path, "damaged: no shard " + std::string(shard));
    constexpr long long MostRows = std::numeric_limits<int>::max();
    // A first row of 0 in the file becomes -1 here and is refused by the range check below.
    part.FirstRow = wholeNumber(path, "first-row", value("first-row", true), MostRows) - 1;
    part.RowCount = wholeNumber(path, "row-count", value("row-count", true), MostRows);
    part.TotalRows = wholeNumber(path, "total-rows", value("total-rows", true), MostRows);
    for (std::string_view rest = value("results", true); !rest.empty();) {
        const std::size_t space = rest.find(' ');
        part.Results.push_back(static_cast<int>(wholeNumber(path, "results", rest.substr(0, space), 1000)));
        rest.remove_prefix(space == std::string_view::npos ? rest.size() : space + 1);
    }
    // Every command records at least one result.
    if (part.Results.empty())
        refuse(path, "damaged: its header must give results");
    // A shard without rows may start right at the end: FirstRow 300 and RowCount 0 of 300 pass.
    // FirstRow 258 with 43 rows does not, as 258 is more than 257.
    if (part.FirstRow < 0 || part.RowCount > part.TotalRows || part.FirstRow > part.TotalRows - part.RowCount)
        refuse(path, "damaged: its rows lie outside the run");
    // The data is copied, so the payload outlives `loaded`; the path goes along for the messages
    // of later reads.
    part.Payload = PartPayload(std::string(file.substr(payloadStart, payloadLength)), path);
    return part;
}
