// The container browser's photo panel: the selected container's photo
// (Image1, its name or a message in picname), "1. Find a Photo" picking a
// picture file into the pending photo, "2. Save" storing it on the container
// (and a new folder in `paths`), "Clear" removing the reference, the
// unsaved-photo question, and a click on the picture opening the photo viewer.
//
// Stored folder texts keep the Windows shape other workstations share; the
// drive map (platform/drive_map.h) turns them into Linux folders and a picked
// Linux folder back into that shape.
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "g6common/photo_folders.h"
#include "gaprocs/errtraps.h"
#include "platform/drive_map.h"
#include "platform/special_folders.h"
#include "runtime/dialog_service.h"
#include "runtime/text.h"
#include "screens/controls.h"
#include "screens/ga628s01.h"
#include "screens/ga628s04.h"
#include "xbase/error.h"

namespace screens {
namespace {

using runtime::MsgAnswer;
using runtime::MsgButtons;
using runtime::MsgIcon;
using xbase::Value;

// The picture types the dialog offers.
const QStringList kPictureTypes = {"jpg", "jpeg", "gif", "bmp", "png"};
// Stored widths of the photo reference (pots.picfname, pots.picftype, paths.picpath).
constexpr size_t kFileNameWidth = 60, kFileTypeWidth = 6, kFolderWidth = 120;

// Runs `onClick` on a left or right press on the watched widget.
class ClickFilter : public QObject {
 public:
  ClickFilter(QObject* parent, std::function<void()> onClick) : QObject(parent), onClick_(std::move(onClick)) {}
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonPress) {
      const auto button = static_cast<QMouseEvent*>(e)->button();
      if (button == Qt::LeftButton || button == Qt::RightButton) {
        onClick_();
        return true;
      }
    }
    return QObject::eventFilter(watched, e);
  }

 private:
  std::function<void()> onClick_;
};

QString documentsFolder() {
  const std::string docs = platform::specialFolderPath(platform::SpecialFolder::Documents);
  return docs.empty() ? QDir::homePath() : QString::fromStdString(docs);
}

// A folder the dialog can open: it exists and the user may list it.
bool usableFolder(const QString& dir) {
  const QFileInfo info(dir);
  return !dir.isEmpty() && info.isDir() && info.isReadable() && info.isExecutable();
}

}  // namespace

QLayout* GA628S01::buildPhotoPanel() {
  auto* panel = new QVBoxLayout;
  image_ = named(new QLabel(this), "Image1");
  image_->setAccessibleName("Photo of the container");
  image_->setToolTip("Click to see the photo large");
  image_->setFixedSize(280, 210);
  image_->setAlignment(Qt::AlignCenter);
  image_->setFrameShape(QFrame::StyledPanel);
  image_->installEventFilter(new ClickFilter(image_, [this] { guarded([&] { onPhotoClicked(); }); }));
  picname_ = readOnly(this, "picname");
  picname_->setAccessibleName("Photo file");
  findPhoto_ = button(this, "GetNewPhoto", "1. Find a Ph&oto", "Click to find photos on your computer");
  savePhoto_ = button(this, "cmdSAVEpic", "2. Sa&ve", "Save the photo found for this container");
  clearPhoto_ = button(this, "cmdCLEARpic", "&Clear", "Clear the photo of this container");
  savePhoto_->hide();
  clearPhoto_->hide();
  panel->addWidget(image_);
  panel->addWidget(picname_);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(findPhoto_);
  buttons->addWidget(savePhoto_);
  buttons->addWidget(clearPhoto_);
  panel->addLayout(buttons);
  panel->addStretch(1);
  connect(findPhoto_, &QPushButton::clicked, this, [this] { guarded([&] { onFindPhoto(); }); });
  connect(savePhoto_, &QPushButton::clicked, this, [this] { guarded([&] { onSavePhoto(); }); });
  connect(clearPhoto_, &QPushButton::clicked, this, [this] { guarded([&] { onClearPhoto(); }); });
  return panel;
}

bool GA628S01::showPicture(const QString& file, const QString& name) {
  const FittedPicture picture = pictures_.get(file, image_->contentsRect().size());
  if (!picture.ok()) {
    image_->clear();
    shownFile_.clear();
    picname_->setText(name + ": " + picture.problem);
    return false;
  }
  image_->setPixmap(picture.pixmap);
  shownFile_ = file;
  picname_->setText(name);
  return true;
}

void GA628S01::showPhoto() {
  xbase::WorkArea& pots = rt().data().area("pots");
  const int picpathcd = static_cast<int>(pots.getNumber("picpathcd"));
  image_->clear();
  shownFile_.clear();
  if (picpathcd == 0) {
    picname_->setText("No photo for this Pot");
    return;
  }
  const std::string fname = g6common::alltrim(pots.getString("picfname"));
  const std::string ftype = g6common::alltrim(pots.getString("picftype"));
  const g6common::PhotoFile photo = g6common::findPhoto(rt(), picpathcd, fname, ftype);
  if (photo.fullPath.empty()) {   // the folder has no record
    picname_->setText(runtime::toQt(photo.reason));
    return;
  }
  if (!photo.found) {
    QString text = "Photo Not found:    " + runtime::toQt(photo.fullPath);
    if (!photo.reason.empty()) text += " (" + runtime::toQt(photo.reason) + ")";
    picname_->setText(text);
    return;
  }
  // The name part in capitals, as the full path has it.
  QString name = runtime::toQt(fname).toUpper();
  if (!ftype.empty()) name += "." + runtime::toQt(ftype);
  if (showPicture(QString::fromStdString(photo.file), name)) clearPhoto_->show();
}

QString GA628S01::startFolder() {
  runtime::Variables& v = rt().vars();
  const QString last = runtime::toQt(v.str("lastpath"));
  if (!last.isEmpty() && QFileInfo(last).isDir()) return usableFolder(last) ? last : documentsFolder();
  xbase::WorkArea& parametr = rt().data().area("parametr");
  std::string start;
  if (!parametr.eof()) start = g6common::alltrim(parametr.getString("strtfolder"));
  else if (parametr.reccount() > 0) {
    parametr.goTop();
    if (!parametr.eof()) start = g6common::alltrim(parametr.getString("strtfolder"));
  }
  if (start.empty()) return documentsFolder();
  // A folder stored in the Windows shape is found through the drive map.
  QString folder = runtime::toQt(start);
  if (!start.starts_with('/')) {
    const platform::LinuxPath mapped = platform::toLinux(platform::driveMapOf(v), start);
    folder = mapped.ok() ? QString::fromStdString(mapped.path) : QString();
  }
  if (!folder.isEmpty()) folder = QDir::cleanPath(folder);
  if (!QFileInfo(folder).isDir()) {
    // The trap warns "Most recently used photos folder not found" for this call code.
    gaprocs::folderMissing(rt(), "ALLOWGOBACK", [&] {
      throw xbase::Error(xbase::kInvalidPath, "Invalid path or file name: " + start);
    });
    return documentsFolder();
  }
  return usableFolder(folder) ? folder : documentsFolder();
}

void GA628S01::onFindPhoto() {
  runtime::Variables& v = rt().vars();
  savePhoto_->hide();
  pending_.reset();
  const QString start = startFolder();
  QDir::setCurrent(start);
  const std::optional<QString> picked = rt().dialogs().openPicture(start, kPictureTypes);
  const QString home = runtime::toQt(v.str("defdir43"));
  if (!home.isEmpty()) QDir::setCurrent(home);
  if (!picked) return;
  const QFileInfo file(*picked);
  const QString folder = file.absolutePath();
  if (auto last = runtime::fromQt(folder)) v.set("lastpath", Value(*last));
  if (file.suffix().isEmpty()) {
    rt().messages().show("File does not have an extension\r\rUnable to use this file as a photo", "Warning",
                         MsgIcon::Question, MsgButtons::Ok);
    return;
  }
  const QString name = file.fileName();
  // The reference must fit the stored fields and the folder the drive map.
  const std::optional<std::string> folderText =
      platform::toWindows(platform::driveMapOf(v), folder.toStdString(), /*asFolder=*/true);
  const std::optional<std::string> fileName = runtime::fromQt(file.completeBaseName());
  const std::optional<std::string> fileType = runtime::fromQt(file.suffix());
  QString problem;
  if (!folderText) problem = "the folder lies on no drive of the drive map";
  else if (!fileName || !fileType) problem = "the name holds a character the database cannot store";
  else if (folderText->size() > kFolderWidth) problem = "the folder name is too long to store";
  else if (fileName->size() > kFileNameWidth || fileType->size() > kFileTypeWidth)
    problem = "the file name is too long to store";
  if (!problem.isEmpty()) {
    image_->clear();
    shownFile_.clear();
    picname_->setText(name + ": " + problem);
    return;
  }
  if (!showPicture(file.absoluteFilePath(), name)) return;
  const g6common::FolderCode code = g6common::folderCode(rt(), *folderText);
  setProperty("pathrecno", static_cast<qlonglong>(code.recno ? code.recno : containers::kInitNo));
  pending_ = PendingPhoto{code.pathcd, *folderText, *fileName, *fileType};
  savePhoto_->show();
}

void GA628S01::onSavePhoto() {
  const int row = selectedRow();
  const runtime::Array& bm = rt().vars().array("BM");
  if (!pending_ || row < 1 || row > bm.rows() || containers::isNoneRow(bm, row)) return;
  if (property("pathrecno").toLongLong() == containers::kInitNo)
    g6common::addPhotoFolder(rt(), pending_->pathcd, pending_->folderText);
  xbase::WorkArea& pots = rt().data().area("pots");
  pots.go(static_cast<uint32_t>(bm.at(row, 2).asInt()));
  pots.replace({{"picpathcd", Value(pending_->pathcd)},
                {"picfname", Value(pending_->fileName)},
                {"picftype", Value(pending_->fileType)},
                {"pic", Value("")}});
  dropPendingPhoto();
}

void GA628S01::onClearPhoto() {
  const int row = selectedRow();
  const runtime::Array& bm = rt().vars().array("BM");
  if (row < 1 || row > bm.rows() || containers::isNoneRow(bm, row)) return;
  if (rt().messages().show("Do you wish to CLEAR this photo?\r\r", "Warning", MsgIcon::Question,
                           MsgButtons::YesNo, 2) != MsgAnswer::Yes) {
    rt().messages().show("POT Photo was NOT cleared", "Warning", MsgIcon::Information, MsgButtons::Ok);
    return;
  }
  xbase::WorkArea& pots = rt().data().area("pots");
  pots.go(static_cast<uint32_t>(bm.at(row, 2).asInt()));
  pots.replace({{"picpathcd", Value(0)}, {"picfname", Value("")}, {"picftype", Value("")}, {"pic", Value("")}});
  showRow(row);
}

void GA628S01::onPhotoClicked() {
  if (shownFile_.isEmpty()) return;
  GA628S04 viewer(rt(), shownFile_);
  if (viewer.start()) runChild(viewer);
  closeForChildFlags();
}

bool GA628S01::photoGuardAllows() {
  if (!pending_) return true;
  if (rt().messages().show("Photo has not been saved\r\rDo you wish to continue?", "Warning",
                           MsgIcon::Question, MsgButtons::YesNo, 2) != MsgAnswer::Yes)
    return false;
  dropPendingPhoto();
  return true;
}

void GA628S01::dropPendingPhoto() {
  pending_.reset();
  savePhoto_->hide();
}

std::string GA628S01::shownPicture() const {
  return shownFile_.isEmpty() ? std::string() : runtime::fromQt(shownFile_).value_or(std::string());
}

}  // namespace screens
