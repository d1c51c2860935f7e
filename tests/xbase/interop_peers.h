// Running the independent xBase peers (python3-dbf, python3-dbfread, the Perl
// XBase module's dbf_dump, pgdbf) as processes from the interoperability tests.
// The Python modules import only under the system interpreter /usr/bin/python3.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace interop {

inline const char kPython[] = "/usr/bin/python3";

struct Run {
  int status = -1;     // exit status, -1 when the process did not exit normally
  std::string out;     // standard output
  std::string err;     // standard error
};

// Runs a shell command line (arguments already quoted), capturing both outputs.
inline Run run(const std::string& command, const std::string& errFile) {
  Run r;
  std::string full = command + " 2>'" + errFile + "'";
  FILE* p = popen(full.c_str(), "r");
  if (!p) return r;
  char buf[65536];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (FILE* e = fopen(errFile.c_str(), "rb")) {
    while ((n = fread(buf, 1, sizeof buf, e)) > 0) r.err.append(buf, n);
    fclose(e);
  }
  return r;
}

inline std::string quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

// The peers are part of the test suite, not optional: a missing one fails the
// test, naming the Debian package to install and the command that found it missing.
inline ::testing::AssertionResult installed(const std::string& probe, const char* package) {
  if (std::system((probe + " >/dev/null 2>&1").c_str()) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << package << " is not installed (apt-get install " << package
                                       << "): " << probe << " fails";
}

}  // namespace interop
