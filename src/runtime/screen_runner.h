// Running screens modally. Screens never call exec() themselves: a parent opens
// a child with rt.screens().runModal(child), so that a test can drive the child
// once it is shown, or replace it with a canned result without showing it.
//
//   GA628S02 editor(rt, /*adding=*/true, {}, typeNo);
//   rt.screens().runModal(editor);          // returns when the editor closes
//
// In a test:
//   rt.screens().driveNext([](QWidget& s) { clickButton(s, "cmdCancel"); });
//   rt.screens().replaceNext(QDialog::Accepted, [](QWidget& s) { /* set results */ });
//
// A QDialog runs through exec() and returns its result code. Any other QWidget
// is shown application-modal and a local event loop runs until it is closed
// (or hidden); the result is then the widget's "modalResult" property when set, else 0.
#pragma once

#include <QWidget>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace runtime {

class ScreenRunner {
 public:
  // Drives a screen once it is shown and its modal loop runs (called from a
  // zero-time single-shot timer). A driver acts synchronously: when it returns
  // and the screen is still open, the runner closes it and reports the failure.
  using Driver = std::function<void(QWidget& screen)>;
  // Called before a screen is shown; a value replaces the run: the screen is
  // never shown and runModal returns that value.
  using Replacer = std::function<std::optional<int>(QWidget& screen)>;
  using FailureFn = std::function<void(const std::string& what)>;

  ScreenRunner() = default;
  ScreenRunner(const ScreenRunner&) = delete;
  ScreenRunner& operator=(const ScreenRunner&) = delete;

  // Runs `screen` modally until it closes; returns its result (above).
  // The screen's objectName is recorded in history().
  int runModal(QWidget& screen);

  // Test hooks, taken in order by the next modal screens (one per screen).
  // `expectedName`, when not empty, must equal the screen's objectName
  // (case-insensitive); a mismatch is reported and the screen is rejected.
  void driveNext(Driver driver, std::string expectedName = {});
  void replaceNext(int result, Driver effect = {}, std::string expectedName = {});
  // A standing replacer asked for every screen that has no queued hook.
  void setReplacer(Replacer replacer) { replacer_ = std::move(replacer); }
  // Strict mode (tests): a screen with no hook and no replacer is not run; it
  // is reported and runModal returns QDialog::Rejected (0). Off by default.
  void setStrict(FailureFn onFailure) { strict_ = std::move(onFailure); }
  size_t pendingHooks() const { return hooks_.size(); }

  const std::vector<std::string>& history() const { return history_; }  // objectNames run
  int depth() const { return static_cast<int>(running_.size()); }  // modal screens now running
  // The screens now running modally, outermost first.
  std::vector<QWidget*> running() const;
  // Closes every screen now running modally, innermost first (a dialog is
  // rejected); each runModal returns as control gets back to its loop. For the
  // shutdown path: close all screens, then quit.
  void closeAll();

 private:
  struct Hook {
    std::string expectedName;
    Driver driver;
    std::optional<int> cannedResult;
  };
  int exec(QWidget& screen, const Driver& driver);
  void fail(const std::string& what);

  std::deque<Hook> hooks_;
  Replacer replacer_;
  FailureFn strict_;
  std::vector<std::string> history_;
  std::vector<QWidget*> running_;
};

}  // namespace runtime
