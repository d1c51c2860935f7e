// "Please wait" notes: a small frameless window with one line of text, shown
// near the top right of the screen, as the run-time's WAIT WINDOW.
//
//   rt.waitNotes().show("Searching for VIDEO on drive= D:");   // does not wait
//   rt.waitNotes().clear();
//   rt.waitNotes().showUntilKey("ERROR. Press a key");        // waits for a key or click
//
// Tests read current() and history(), and setKeyWaiter() replaces the wait for a key.
#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace runtime {

class WaitNotes {
 public:
  WaitNotes();
  ~WaitNotes();
  WaitNotes(const WaitNotes&) = delete;
  WaitNotes& operator=(const WaitNotes&) = delete;

  // Shows the note (replacing one already shown) and returns at once; it stays
  // until clear(), the next note, or `timeoutMs` when above 0.
  void show(const std::string& text, int timeoutMs = 0);
  // Shows the note and waits until a key is pressed or the note is clicked; then clears it.
  void showUntilKey(const std::string& text);
  void clear();

  const std::string& current() const { return current_; }   // empty when no note is shown
  bool visible() const { return !current_.empty(); }
  const std::vector<std::string>& history() const { return history_; }  // every note shown
  // Replaces the wait of showUntilKey (tests): called with the note's text instead of waiting.
  void setKeyWaiter(std::function<void(const std::string& text)> waiter) { keyWaiter_ = std::move(waiter); }

  QWidget* window() const;  // the note's window, null until the first note

 private:
  void ensureWindow();

  std::unique_ptr<QLabel> label_;
  std::string current_;
  std::vector<std::string> history_;
  std::function<void(const std::string&)> keyWaiter_;
  int generation_ = 0;   // which note a time-out belongs to
};

}  // namespace runtime
