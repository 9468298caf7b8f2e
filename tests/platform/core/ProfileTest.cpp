/*
 * Checks the settings file from both sides: values read through TProfile and the exact text its
 * writes leave on disk. The fixture gives every test an empty folder, and the tests seed the file
 * with raw text, act through a profile and then compare getter results or the whole file. Some
 * tests open two objects on the same file and expect each to see what the other wrote. The atomic
 * file and the recent files list are covered as well, the first for leaving its target whole when
 * a write is not completed, the second for its order and limit.
 */
#include "TProfile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>

#include "TAtomicFile.h"
#include "TRecentFiles.h"

namespace {

class ProfileTest : public testing::Test {
protected:
  void SetUp() override {
    // The folder carries the name of the running test, so two tests of this fixture never share a
    // settings file.
    Folder = std::filesystem::path(testing::TempDir()) /
             ("profile-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was cut off before TearDown can leave files here, which would upset the tests
    // that count files or expect none.
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  void TearDown() override { std::filesystem::remove_all(Folder); }

  void WriteFile(const std::string& text) {
    // Binary mode keeps CR LF as written. The stream is a temporary, so the file is flushed and
    // closed by the end of the statement, before a profile reads it.
    std::ofstream(Folder / "ORVEX.INI", std::ios::binary) << text;
  }
  // A missing file gives an empty string just as an empty file does, so a test that cares about
  // the difference has to ask for existence.
  std::string ReadFile() const {
    std::ifstream in(Folder / "ORVEX.INI", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Counts entries rather than looking for one name, so a leftover temporary file shows up
  // whatever it is called.
  size_t FilesInFolder() const {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(Folder), {}));
  }

  std::filesystem::path Folder;
};

TEST_F(ProfileTest, ReadsWithTheOldRules) {
  struct Case {
    const char* File;  // nullptr: no file at all
    double Double;     // "Penalty coefficient", default 0.15
    int Int;           // "Dynamic", default 1
  };
  // An empty value is where the getters differ: the double becomes 0.0, while the integer falls
  // back to its default of 1. Text that is no number gives 0 for both. In the last row the 18
  // characters kept are "0." and 16 digits, and the absent Dynamic yields its default.
  const Case cases[] = {
      {nullptr, 0.15, 1},
      {"[Miscellaneous]\nPenalty coefficient=0.25\nDynamic=0\n", 0.25, 0},
      {"[Other]\nPenalty coefficient=0.25\nDynamic=0\n", 0.15, 1},                  // other section
      {"[Miscellaneous]\nPenalty coefficient=@0.3\nDynamic=7\n", 0.15, 7},           // at sign: default
      {"[Miscellaneous]\nPenalty coefficient=abc\nDynamic=abc\n", 0.0, 0},           // not numbers
      {"[Miscellaneous]\nPenalty coefficient=\nDynamic=\n", 0.0, 1},                 // empty values
      {"[Miscellaneous]\nPenalty coefficient= 2.5e-1 \nDynamic= -3x\n", 0.25, -3},   // blanks, tail
      {"[Miscellaneous]\r\nPenalty coefficient=0.5\r\nDynamic=+12\r\n", 0.5, 12},    // CR LF lines
      {"[ miscellaneous ]\npenalty COEFFICIENT=\"0.75\"\nDYNAMIC=4\n", 0.75, 4},     // case, quotes
      // 18 characters fit the old buffer: the digits after them are lost.
      {"[Miscellaneous]\nPenalty coefficient=0.1234567890123456789\n", 0.1234567890123456, 1},
  };
  for (const Case& c : cases) {
    // Without this the row that has no file would read the text of the row before it.
    std::filesystem::remove(Folder / "ORVEX.INI");
    if (c.File)
      WriteFile(c.File);
    const TProfile profile("ORVEX.INI", Folder);
    SCOPED_TRACE(c.File ? c.File : "no file");
    EXPECT_DOUBLE_EQ(profile.GetDouble("Miscellaneous", "Penalty coefficient", 0.15), c.Double);
    EXPECT_EQ(profile.GetInt("Miscellaneous", "Dynamic", 1), c.Int);
  }
}

// Nine significant digits are kept, not nine decimals: 123456789012 becomes 1.23456789e+11 and
// loses its last three digits. A value such as 1/3 therefore does not come back as the same
// double.
TEST_F(ProfileTest, WritesIntegersInDecimalAndDoublesWithNineDigits) {
  TProfile profile("ORVEX.INI", Folder);
  const std::pair<double, const char*> doubles[] = {
      {0.15, "0.15"}, {1.0 / 3.0, "0.333333333"}, {5.0, "5"}, {1e-5, "1e-05"},
      {123456789012.0, "1.23456789e+11"}, {-2.5, "-2.5"}};
  for (const auto& [value, text] : doubles) {
    // Each pass writes the same key, so from the second one on the old value has to be replaced.
    profile.WriteDouble("opimization", "low", value);
    EXPECT_EQ(profile.GetString("opimization", "low", ""), text);
  }
  profile.WriteInt("opimization", "percent", -7);
  EXPECT_EQ(profile.GetString("opimization", "percent", ""), "-7");
}

TEST_F(ProfileTest, FirstRunReadsDefaultsAndWritesTheSection) {
  TProfile profile("ORVEX.INI", Folder);
  const double coefficient = profile.GetDouble("Miscellaneous", "Penalty coefficient", 0.15);
  const int dynamic = profile.GetInt("Miscellaneous", "Dynamic", 1);
  const int fixed = profile.GetInt("Miscellaneous", "Static", 0);
  const int nearest = profile.GetInt("Miscellaneous", "Nearest neigbor", 0);
  // Reading defaults must not create the file; only the writes below do.
  EXPECT_FALSE(std::filesystem::exists(profile.Path()));

  profile.WriteDouble("Miscellaneous", "Penalty coefficient", coefficient);
  profile.WriteInt("Miscellaneous", "Dynamic", dynamic);
  profile.WriteInt("Miscellaneous", "Static", fixed);
  profile.WriteInt("Miscellaneous", "Nearest neigbor", nearest);
  // The section header appears once, and the keys stand in the order in which they were written.
  EXPECT_EQ(ReadFile(), "[Miscellaneous]\nPenalty coefficient=0.15\nDynamic=1\nStatic=0\nNearest neigbor=0\n");
}

TEST_F(ProfileTest, WritesKeepTheRestOfTheFileAndBothNamesAreOneFile) {
  WriteFile("; kept\n[Miscellaneous]\nDynamic=1\n\n[opimization]\nlow=0.01\n");
  TProfile upper("ORVEX.INI", Folder);
  TProfile lower("orvex.ini", Folder);
  EXPECT_EQ(upper.Path(), lower.Path());

  lower.WriteDouble("opimization", "hi", 5);        // new key at the end of its section
  upper.WriteInt("miscellaneous", "DYNAMIC", 0);   // existing key replaced in place
  upper.WriteInt("Miscellaneous", "Static", 1);    // new key before the blank line
  lower.WriteString("New", "key", "value");        // new section at the end
  // The replaced key takes the spelling of the last write, DYNAMIC, while the section header keeps
  // its own although it was addressed in lower case.
  EXPECT_EQ(ReadFile(),
            "; kept\n[Miscellaneous]\nDYNAMIC=0\nStatic=1\n\n[opimization]\nlow=0.01\nhi=5\n\n[New]\nkey=value\n");
  EXPECT_TRUE(upper.DeleteKey("opimization", "low"));
  EXPECT_DOUBLE_EQ(lower.GetDouble("opimization", "low", 0.01), 0.01);
  // A line break would split the value into a second line of the file, so the write is refused and
  // the old value stays.
  EXPECT_FALSE(upper.WriteString("New", "key", "two\nlines"));
  EXPECT_EQ(upper.GetString("New", "key", ""), "value");
}

// A write that fails half-way must leave the previous settings file whole and no stray
// temporary file. The file size limit makes the write fail even for root.
TEST_F(ProfileTest, FailedWriteLeavesTheOldFile) {
  WriteFile("[Miscellaneous]\nDynamic=1\n");
  TProfile profile("ORVEX.INI", Folder);

  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Exceeding the limit raises SIGXFSZ, whose default action ends the process. When it is ignored,
  // the write merely fails.
  const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, since a process without privileges could not raise the hard
  // one again. The 200 characters below cannot fit into 64 bytes.
  small.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = profile.WriteString("Miscellaneous", "Recent", std::string(200, 'x'));
  // The limit goes back before the signal handler and before the checks, so that neither a signal
  // nor a truncated test report can result from it.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(), "[Miscellaneous]\nDynamic=1\n");
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ProfileTest, AbandonedOrFailedAtomicFileKeepsTheTarget) {
  WriteFile("old");
  {
    TAtomicFile file(Folder / "ORVEX.INI");
    ASSERT_TRUE(file.IsOpen());
    file.Stream() << "new";
  }  // never committed
  EXPECT_EQ(ReadFile(), "old");
  {
    TAtomicFile file(Folder / "ORVEX.INI");
    file.Stream() << "new";
    // Stands in for a write that failed: Commit has to look at the state of the stream before it
    // replaces the target.
    file.Stream().setstate(std::ios::badbit);
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(ReadFile(), "old");
  TAtomicFile missingFolder(Folder / "no such folder" / "file");
  EXPECT_FALSE(missingFolder.IsOpen());
  EXPECT_FALSE(missingFolder.Commit());
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(ProfileTest, ConfigFolderFollowsXdgConfigHome) {
  // The text is copied at once because setenv may invalidate the pointer; later the pointer is
  // only compared with null.
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string savedValue = saved ? saved : "";
  const std::string savedHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
  EXPECT_EQ(TProfile::ConfigFolder(), std::filesystem::path("/somewhere/config/orvex"));
  EXPECT_EQ(TProfile("orvex.ini").Path(), std::filesystem::path("/somewhere/config/orvex/ORVEX.INI"));
  // The XDG rules accept absolute paths only, so a relative one counts as unset and the folder
  // falls back to .config under HOME.
  setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  setenv("HOME", "/home/someone", 1);
  EXPECT_EQ(TProfile::ConfigFolder(), std::filesystem::path("/home/someone/.config/orvex"));
  setenv("HOME", savedHome.c_str(), 1);
  if (saved)
    setenv("XDG_CONFIG_HOME", savedValue.c_str(), 1);
  else
    unsetenv("XDG_CONFIG_HOME");
}

// The sixth path pushes out a, leaving f, e, d, c, b. Saving c again moves it to the front instead
// of listing it twice, and removing e does not bring a back.
TEST_F(ProfileTest, RecentFilesKeepFiveMostRecentFirst) {
  TRecentFiles recent(TProfile("ORVEX.INI", Folder));
  for (const char* path : {"/m/a.orv", "/m/b.orv", "/m/c.CSV", "/m/d.orv", "/m/e.orv", "/m/f.orv"})
    recent.SaveMenuChoice(path);
  recent.SaveMenuChoice("/m/c.CSV");
  EXPECT_EQ(recent.GetEntries(), (std::vector<std::string>{"/m/c.CSV", "/m/f.orv", "/m/e.orv", "/m/d.orv", "/m/b.orv"}));
  recent.RemoveMenuChoice("/m/e.orv");
  // Another list on the same file sees the same entries.
  EXPECT_EQ(TRecentFiles(TProfile("orvex.ini", Folder)).GetEntries(),
            (std::vector<std::string>{"/m/c.CSV", "/m/f.orv", "/m/d.orv", "/m/b.orv"}));
}

}  // namespace
