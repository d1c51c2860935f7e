// The program's command line without a display: --help and --version print and
// exit 0, a usage error prints the message and exits 2; none of them aborts
// for want of a display (the arguments are read before the application exists).
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

namespace {

struct Finished {
  int exitCode;
  QString out;
  QString err;
};

Finished runWithoutDisplay(const QStringList& arguments) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(ZOPPAVARNO_PROGRAM, arguments);
  EXPECT_TRUE(p.waitForFinished(20000));
  return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
          p.readAllStandardError()};
}

TEST(HostCommandLine, HelpVersionAndUsageErrorsNeedNoDisplay) {
  struct Case {
    QStringList arguments;
    int exitCode;
    const char* onStdout;
    const char* onStderr;
  };
  const Case cases[] = {
      {{"--help"}, 0, "--db <DIR>", ""},
      {{"-h"}, 0, "--settings <FILE>", ""},
      {{"--version"}, 0, "zoppavarno 14.0", ""},
      {{"--colour", "red"}, 2, "", "Unknown option 'colour'"},
      {{"somewhere"}, 2, "", "Unexpected argument: somewhere"},
      {{"--db"}, 2, "", "Missing value after '--db'"},
  };
  for (const Case& c : cases) {
    const Finished run = runWithoutDisplay(c.arguments);
    const std::string what = c.arguments.join(' ').toStdString();
    EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(c.onStdout)) << what << "\n" << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(c.onStderr)) << what << "\n" << run.err.toStdString();
    if (c.exitCode == 2) {
      EXPECT_TRUE(run.err.contains("Usage: zoppavarno")) << what;
    }
  }
}

}  // namespace
