// Pictures fitted to the size shown; see photo_picture.h.
#include "screens/photo_picture.h"

#include <QFileInfo>
#include <QImageReader>

namespace screens {

// Decodes a picture file at the size needed and keeps recent results. decodeFitted makes the cheap
// checks first and gives each refusal as a short text with a null pixmap. PictureCache::get calls
// it when no entry matches, and keeps refusals just like pictures.
FittedPicture decodeFitted(const QString& file, QSize box) {
  const QFileInfo info(file);
  if (!info.isFile()) return {{}, "file not found"};
  if (info.size() == 0) return {{}, "empty file"};
  if (info.size() > kMaxPictureBytes) return {{}, "file too large"};
  QImageReader reader(file);
  // The size comes from the header, before anything is decoded.
  const QSize full = reader.size();
  // Multiplied in 64 bits: 50000 x 50000 is 2.5 billion, which would overflow an int.
  if (full.isValid() && static_cast<qint64>(full.width()) * full.height() > kMaxPicturePixels)
    return {{}, "picture too large"};
  if (!reader.canRead() || !full.isValid() || full.isEmpty()) return {{}, "not a picture"};
  const QSize target = box.isValid() && !box.isEmpty() ? full.scaled(box, Qt::KeepAspectRatio) : full;
  // A 10000x10 picture in a 200x200 box scales to 200x0; this makes it 200x1.
  reader.setScaledSize(target.expandedTo(QSize(1, 1)));
  const QImage image = reader.read();
  if (image.isNull()) return {{}, "damaged picture"};
  return {QPixmap::fromImage(image), {}};
}

FittedPicture PictureCache::get(const QString& file, QSize box) {
  const QFileInfo info(file);
  const qint64 bytes = info.size();
  const QDateTime changed = info.lastModified();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->file == file && it->box == box && it->bytes == bytes && it->changed == changed) {
      // Copied before the erase destroys it, then put in front, so that pop_back drops the entry
      // unused for longest.
      Entry hit = *it;
      entries_.erase(it);
      entries_.push_front(hit);
      return hit.picture;
    }
  }
  FittedPicture picture = decodeFitted(file, box);
  entries_.push_front(Entry{file, box, bytes, changed, picture});
  if (entries_.size() > capacity_) entries_.pop_back();
  return picture;
}

}  // namespace screens
