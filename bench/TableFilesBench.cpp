// Opening a large table: a plain table (a CSV file from elsewhere) and the same model in the
// program's own CSV form and in its model file, read as the program and orvex-cli read them. Each read runs in a process of
// its own, so that its peak memory is its own:
//   build/bench/table_bench [--rows 1000000] [--folder /tmp] [--repeat 3]
// Prints MB/s (file bytes per second of reading: of processor time, the best of the runs, and of the
// wall clock in that run) and the peak resident memory against the budget: the file's size plus three
// times the model's float data.
#include "document/BlockInput.h"
#include "document/CsvReader.h"
#include "document/CsvWriter.h"
#include "document/ModelFileReader.h"
#include "document/ModelFileWriter.h"
#include "document/PlainTableReader.h"
#include "document/RegularFile.h"

#include "engine/EcaModel.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

namespace {

constexpr int Columns = 6;

// Six columns of instrument-like readings: five decimals, 0 to 100, a header line of names.
void writePlainTable(const std::string& path, long rows)
{
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> hundredths(0, 9999999);
    std::ofstream out(path, std::ios::binary);
    out << "a,b,c,d,e,y\n";
    char line[128];
    for (long r = 0; r < rows; ++r) {
        int length = 0;
        for (int c = 0; c < Columns; ++c) {
            const int value = hundredths(generator);
            length += std::snprintf(line + length, sizeof line - static_cast<std::size_t>(length), "%s%d.%05d",
                                    c ? "," : "", value / 100000, value % 100000);
        }
        line[length++] = '\n';
        out.write(line, length);
    }
}

// Seconds of processor time (user and system) this process has used: on a machine shared with other
// work, what one core spends on the read, which the wall clock does not show.
double processorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

struct Run {
    double seconds = 0;
    double processor = 0;
    double peakMb = 0;
    double startMb = 0;
    int rows = 0;
};

// `read` in a child process: its time and the child's peak resident memory.
Run measure(const std::function<int()>& reader)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::exit(1);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        Run run;
        run.startMb = peakMegabytes();
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorSeconds();
        run.rows = reader();
        run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.processor = processorSeconds() - processorStart;
        run.peakMb = peakMegabytes();
        if (::write(pipeEnds[1], &run, sizeof run) != sizeof run)
            _exit(1);
        // The model's memory goes back with the process: freeing a million rows is not reading.
        _exit(0);
    }
    close(pipeEnds[1]);
    Run run;
    if (::read(pipeEnds[0], &run, sizeof run) != sizeof run)
        std::fprintf(stderr, "the child process failed\n");
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return run;
}

}  // namespace

int main(int argc, char** argv)
{
    long rows = 1000000;
    std::string folder = std::filesystem::temp_directory_path().string();
    int repeat = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rows") == 0)
            rows = std::atol(argv[i + 1]);
        else if (std::strcmp(argv[i], "--folder") == 0)
            folder = argv[i + 1];
        else if (std::strcmp(argv[i], "--repeat") == 0)
            repeat = std::atoi(argv[i + 1]);
    }
    const std::string plainPath = folder + "/orvex-bench-table.csv";
    const std::string ownPath = folder + "/orvex-bench-own.csv";
    const std::string modelFilePath = folder + "/orvex-bench-model.orv";
    // Written in a process of its own too: the readers' processes start from this one's memory.
    const Run written = measure([&] {
        writePlainTable(plainPath, rows);
        EcaModel model;
        PlainTableReport report;
        if (!PlainTableReader::ReadFile(plainPath, {}, model, report)) {
            std::fprintf(stderr, "%s\n", report.Failure.c_str());
            return 0;
        }
        std::ofstream out(ownPath, std::ios::binary);
        CsvWriter(out).writeModel(model);
        std::ofstream modelFile(modelFilePath, std::ios::binary);
        ModelFileWriter writer(modelFile);
        writer.writeMarker();
        writer.writeModel(model);
        return model.vectorCount();
    });
    if (written.rows != rows)
        return 1;

    const double floatMb = static_cast<double>(rows) * Columns * sizeof(float) / 1e6;
    struct Reader {
        const char* name;
        std::string path;
        std::function<int()> read;
    };
    const Reader readers[] = {
        {"plain table", plainPath,
         [&] {
             EcaModel model;
             PlainTableReport report;
             PlainTableReader::ReadFile(plainPath, {}, model, report);
             return model.vectorCount();
         }},
        {"own CSV form", ownPath,
         [&] {
             EcaModel model;
             const auto file = RegularFile::Open(ownPath);
             if (file)
                 CsvReader(BlockInput(file->Descriptor())).readModel(model);
             return model.vectorCount();
         }},
        {"model file", modelFilePath,
         [&] {
             EcaModel model;
             const auto file = RegularFile::Open(modelFilePath);
             if (!file)
                 return 0;
             BlockInput input(file->Descriptor());
             if (!input.ensure(1))
                 return 0;
             input.consume(1);  // the marker
             ModelFileReader(std::move(input)).readModel(model);
             return model.vectorCount();
         }},
    };
    std::printf("%ld rows x %d columns; budget = file + 3 x %.1f MB of float data\n", rows, Columns, floatMb);
    std::printf("%-13s %9s %11s %9s %10s %10s %10s\n", "reader", "file MB", "MB/s (cpu)", "MB/s", "peak MB",
                "start MB", "budget MB");
    for (const Reader& reader : readers) {
        const double fileMb = static_cast<double>(std::filesystem::file_size(reader.path)) / 1e6;
        Run best;
        for (int r = 0; r < repeat; ++r) {
            const Run run = measure(reader.read);
            if (run.rows != rows)
                std::fprintf(stderr, "%s: %d rows read\n", reader.name, run.rows);
            if (r == 0 || run.processor < best.processor)
                best = run;
        }
        std::printf("%-13s %9.1f %11.1f %9.1f %10.1f %10.1f %10.1f\n", reader.name, fileMb, fileMb / best.processor,
                    fileMb / best.seconds, best.peakMb * 1.048576, best.startMb * 1.048576, fileMb + 3 * floatMb);
    }
    std::filesystem::remove(plainPath);
    std::filesystem::remove(ownPath);
    std::filesystem::remove(modelFilePath);
    return 0;
}
