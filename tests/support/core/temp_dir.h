// A private temporary folder for one test, removed with everything in it when
// the object goes out of scope.
//
//   TempDir dir;
//   std::string path = dir.file("pots.dbf");   // dir.path() + "/pots.dbf"
//   dir.copyFrom(POTS_SAMPLES_DIR "/foxprodb"); // copy sample files in
//   (include as "support/core/temp_dir.h")
#pragma once

#include <string>

namespace testsupport {

class TempDir {
 public:
  // Creates a fresh folder under $TMPDIR (or /tmp); fails the test program on error.
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The path of `name` inside the folder (nothing is created).
  std::string file(const std::string& name) const;
  // Copies one file into the folder under `name` (default: its own name); returns the new path.
  std::string copyIn(const std::string& source, const std::string& name = {}) const;
  // Copies every regular file of folder `source` into this folder.
  void copyFrom(const std::string& sourceDir) const;
  // Writes `bytes` to `name` (replacing it); returns the path.
  std::string write(const std::string& name, const std::string& bytes) const;
  // The whole content of `name` ("" when it cannot be read).
  std::string read(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace testsupport
