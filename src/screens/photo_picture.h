// Pictures of photo files as the screens show them: decoded at the size shown
// (the image reader scales while decoding, so a 6000x4000 JPEG never becomes
// a full-size image), fitted keeping the proportions, and the last few kept so
// that stepping back and forth through a list does not decode them again.
// A file that is empty, not a picture, or too large to show is no picture:
// the answer says why in a few words.
#pragma once

#include <QDateTime>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <deque>

namespace screens {

struct FittedPicture {
  QPixmap pixmap;   // null when there is no picture
  QString problem;  // empty when the picture was read: "empty file", "not a picture", ...
  bool ok() const { return problem.isEmpty(); }
};

// Limits beyond which a file is refused rather than decoded.
inline constexpr qint64 kMaxPictureBytes = 512LL * 1024 * 1024;
inline constexpr qint64 kMaxPicturePixels = 400LL * 1000 * 1000;

// Decodes `file` scaled to fit `box`, keeping its proportions; an empty box
// gives the picture at its own size.
FittedPicture decodeFitted(const QString& file, QSize box);

// The last `capacity` pictures decoded, by file (with its size and time of
// change, so a file replaced on disk is read again) and box.
class PictureCache {
 public:
  explicit PictureCache(size_t capacity = 6) : capacity_(capacity) {}
  FittedPicture get(const QString& file, QSize box);
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    QString file;
    QSize box;
    qint64 bytes;
    QDateTime changed;
    FittedPicture picture;
  };
  size_t capacity_;
  std::deque<Entry> entries_;  // most recent first
};

}  // namespace screens
