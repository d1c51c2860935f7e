// `xbase check` and `xbase info` on a sound table that another process is
// writing (appends with memo text and two tags, replaces that move keys,
// deletes): no check may report a problem and info's count must agree with
// the file, however the look falls between the writer's steps.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "support/core/temp_dir.h"
#include "xbase/session.h"
#include "xbase_cli/commands.h"

namespace xbase_cli {
namespace {

struct Outcome {
  int code;
  std::string out;
};

Outcome xbase(const std::vector<std::string>& args) {
  std::ostringstream out, err;
  int code = runXbase(args, out, err);
  return {code, out.str() + err.str()};
}

// Appends, replaces and deletes through the engine until killed.
[[noreturn]] void writeUntilKilled(const std::string& path) {
  try {
    xbase::Session s;
    xbase::WorkArea& t = s.use(path);
    for (long i = 1;; ++i) {
      t.append({{"NAME", xbase::Value("n" + std::to_string(i % 977))},
                {"CODE", xbase::Value(static_cast<double>(i))},
                {"NOTES", xbase::Value(std::string(static_cast<size_t>(i % 300), 'x'))}});
      if (i % 7 == 0) {  // move an earlier record's keys and memo
        t.go(static_cast<uint32_t>(i / 2));
        t.replace({{"NAME", xbase::Value("moved" + std::to_string(i))}, {"NOTES", xbase::Value(std::string(400, 'y'))}});
      }
      if (i % 11 == 0) {
        t.go(static_cast<uint32_t>(i / 3));
        t.deleteRecord();
      }

    }
  } catch (const std::exception& e) {
    fprintf(stderr, "writer stopped: %s\n", e.what());
  }
  _exit(1);
}

TEST(CheckShared, ASoundTableBeingWrittenChecksCleanEveryTime) {
  testsupport::TempDir dir;
  const std::string path = dir.file("t.dbf");
  ASSERT_EQ(xbase({"create", path, "name:C:12", "code:N:8:0", "notes:M"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", path, "name", "NAME"}).code, kExitOk);
  ASSERT_EQ(xbase({"index", path, "code", "CODE", "--for", "CODE > 5"}).code, kExitOk);

  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) writeUntilKilled(path);
  auto headerCount = [&] {
    std::string head = dir.read("t.dbf").substr(4, 4);
    return uint32_t(uint8_t(head[0])) | uint32_t(uint8_t(head[1])) << 8 | uint32_t(uint8_t(head[2])) << 16;
  };
  while (headerCount() < 100) usleep(1000);
  // At least 10 checks, and on until the writer has appended 200 more records.
  const uint32_t start = headerCount();
  int checks = 0, falseFindings = 0, status = 0;
  std::string first;
  for (; checks < 400 && (checks < 10 || headerCount() < start + 200); ++checks) {
    Outcome check = xbase({"check", path});
    if (check.code != kExitOk && falseFindings++ == 0) first = check.out;
    Outcome info = xbase({"info", path});
    EXPECT_EQ(info.code, kExitOk) << info.out;
    EXPECT_EQ(info.out.find("Warning:"), std::string::npos) << info.out;
    // "Records:        N (N present in the file)"
    std::istringstream line(info.out.substr(info.out.find("Records:") + 8));
    unsigned long counted = 0, present = 0;
    char paren = 0;
    line >> counted >> paren >> present;
    EXPECT_EQ(counted, present) << info.out;
  }
  EXPECT_GE(headerCount(), start + 200) << "the writer did not keep writing while " << checks << " checks ran";
  const bool writing = waitpid(writer, &status, WNOHANG) == 0;
  kill(writer, SIGKILL);
  waitpid(writer, &status, 0);
  EXPECT_TRUE(writing) << "the writer stopped before the checks ended";
  EXPECT_EQ(falseFindings, 0) << falseFindings << " of " << checks << " checks reported problems; the first:\n" << first;
}

}  // namespace
}  // namespace xbase_cli
