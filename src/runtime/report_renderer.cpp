// The report renderer. Pass 1 walks the source once and places every band on
// pages, remembering for each band the row it prints; pass 2 walks the source
// again (rows are reached in the same, rising order) and paints the bands.
#include "runtime/report_renderer.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <optional>

#include "runtime/text.h"

namespace runtime::report {

namespace {

struct Placed {
  const Band* band;
  int row;        // source row the band prints (row count = past the last row)
  double y;       // device units from the top of the paint area
  double height;  // device units
};
using Page = std::vector<Placed>;

class Units {
 public:
  explicit Units(const QPaintDevice& d) : dpiX_(d.logicalDpiX()), dpiY_(d.logicalDpiY()) {}
  double x(double mm) const { return mm * dpiX_ / 25.4; }
  double y(double mm) const { return mm * dpiY_ / 25.4; }
 private:
  double dpiX_, dpiY_;
};

QFont qfont(const Font& f) {
  QFont q(QString::fromStdString(f.family));
  q.setPointSizeF(f.pointSize);
  q.setBold(f.bold);
  q.setItalic(f.italic);
  q.setUnderline(f.underline);
  return q;
}

int alignFlags(const Item& it) {
  int h = it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
  return h | Qt::AlignTop | (it.wrap ? Qt::TextWordWrap : Qt::TextSingleLine);
}

std::string itemText(const Item& it, const ReportSource& src, const PageContext& ctx) {
  if (it.expression) return it.expression(src, ctx);
  if (!it.field.empty()) {
    if (src.atEnd()) return {};
    xbase::Value v = src.value(it.field);
    if (it.blankZero && v.type() == xbase::ValueType::Number && v.number() == 0) return {};
    int decimals = it.decimals;
    if (decimals < 0 && v.type() == xbase::ValueType::Number)
      if (const xbase::FieldInfo* f = src.fieldInfo(it.field)) decimals = f->decimals;
    return valueText(v, decimals, ctx.dateFormat);
  }
  return it.text;
}

// Keeps the source on a wanted row; rows are asked for in rising order.
class Walker {
 public:
  explicit Walker(ReportSource& s) : s_(s) { s_.first(); }
  void to(int row) {
    while (pos_ < row && !s_.atEnd()) {
      s_.next();
      ++pos_;
    }
  }
  int pos() const { return pos_; }
 private:
  ReportSource& s_;
  int pos_ = 0;
};

class Renderer {
 public:
  Renderer(const Layout& l, ReportSource& s, QPagedPaintDevice& d, const RenderOptions& o)
      : layout_(l), src_(s), dev_(d), opt_(o), u_(d) {
    QPageLayout pl = ReportRenderer::pageLayout(l);
    QRect paint = pl.paintRectPixels(d.logicalDpiY());
    pageHeight_ = paint.height();
  }

  int run() {
    paginate();
    return paint() ? static_cast<int>(pages_.size()) : 0;
  }

 private:
  // The band's height on the page for the source's current row.
  double measure(const Band& b) {
    double h = u_.y(b.height);
    if (src_.atEnd()) return h;
    PageContext ctx = context(static_cast<int>(pages_.size()) - 1);
    for (const Item& it : b.items) {
      if (it.kind != Item::Kind::Text || !it.stretch) continue;
      QFontMetricsF fm(qfont(it.font), &dev_);
      QRectF r = fm.boundingRect(QRectF(0, 0, u_.x(it.width), 1e9), alignFlags(it),
                                 displayText(itemText(it, src_, ctx)));
      h = std::max(h, u_.y(it.y) + std::max(r.height(), u_.y(it.height)));
    }
    return h;
  }

  PageContext context(int pageIndex) const {
    return PageContext{pageIndex + 1, std::max<int>(1, static_cast<int>(pages_.size())), opt_.date, opt_.dateFormat};
  }

  void newPage(int row) {
    pages_.emplace_back();
    y_ = 0;
    if (!layout_.pageHeader.empty()) place(layout_.pageHeader, row, u_.y(layout_.pageHeader.height));
  }

  void closePage(int row) {
    if (layout_.pageFooter.empty()) return;
    double h = u_.y(layout_.pageFooter.height);
    pages_.back().push_back(Placed{&layout_.pageFooter, row, pageHeight_ - h, h});
  }

  void place(const Band& b, int row, double h) { pages_.back().push_back(Placed{&b, row, y_, h}), y_ += h; }

  double bottom() const { return pageHeight_ - (layout_.pageFooter.empty() ? 0 : u_.y(layout_.pageFooter.height)); }

  // Places a band for `row`, starting a new page first when it does not fit.
  void flow(const Band& b, int row, int lastRow) {
    if (b.empty()) return;
    double h = measure(b);
    bool onlyHeader = pages_.back().size() <= (layout_.pageHeader.empty() ? 0u : 1u);
    if (y_ + h > bottom() + 0.5 && !onlyHeader) {
      closePage(lastRow);
      newPage(row);
    }
    place(b, row, h);
  }

  std::string groupKey(const Group& g) const {
    if (g.key) return g.key(src_, context(0));
    return g.keyField.empty() ? std::string() : valueText(src_.value(g.keyField), -1, opt_.dateFormat);
  }

  void paginate() {
    src_.first();
    pages_.clear();
    if (!layout_.title.empty() && layout_.titleOnOwnPage) {
      pages_.emplace_back();
      y_ = 0;
      place(layout_.title, 0, measure(layout_.title));
      newPage(0);
    } else {
      newPage(0);
      if (!layout_.title.empty()) {
        // The title comes first on the page, above the page header.
        double h = measure(layout_.title);
        for (Placed& p : pages_.back()) p.y += h;
        pages_.back().insert(pages_.back().begin(), Placed{&layout_.title, 0, 0, h});
        y_ += h;
      }
    }
    std::vector<std::optional<std::string>> keys(layout_.groups.size());
    int row = 0;
    for (; !src_.atEnd(); src_.next(), ++row) {
      size_t changed = keys.size();
      for (size_t g = 0; g < keys.size(); ++g) {
        std::string k = groupKey(layout_.groups[g]);
        if (changed == keys.size() && keys[g] != k) changed = g;
        keys[g] = k;
      }
      if (changed < keys.size() && row > 0) {
        for (size_t g = keys.size(); g-- > changed;) flowPrevious(layout_.groups[g].footer, row - 1);
      }
      for (size_t g = changed; g < keys.size(); ++g) {
        if (layout_.groups[g].newPage && row > 0 && pages_.back().size() > (layout_.pageHeader.empty() ? 0u : 1u)) {
          closePage(row - 1);
          newPage(row);
        }
        flow(layout_.groups[g].header, row, row - 1);
      }
      flow(layout_.detail, row, row - 1);
    }
    int last = std::max(0, row - 1);
    for (size_t g = keys.size(); g-- > 0;)
      if (row > 0) flowPrevious(layout_.groups[g].footer, last);
    flow(layout_.summary, row, last);
    closePage(last);
  }

  // A group footer belongs to the previous row, which the source has left;
  // its height is the band's own (footers do not stretch).
  void flowPrevious(const Band& b, int row) {
    if (b.empty()) return;
    double h = u_.y(b.height);
    if (y_ + h > bottom() + 0.5) {
      closePage(row);
      newPage(row);
    }
    place(b, row, h);
  }

  bool paint() {
    QPainter painter;
    if (!painter.begin(&dev_)) return false;
    Walker walk(src_);
    const int total = static_cast<int>(pages_.size());
    int from = opt_.fromPage > 0 ? opt_.fromPage : 1;
    int to = opt_.toPage > 0 ? std::min(opt_.toPage, total) : total;
    bool first = true;
    for (int p = from; p <= to; ++p) {
      if (!first) dev_.newPage();
      first = false;
      PageContext ctx{p, total, opt_.date, opt_.dateFormat};
      for (const Placed& placed : pages_[static_cast<size_t>(p - 1)]) {
        walk.to(placed.row);
        paintBand(painter, *placed.band, placed.y, ctx);
      }
    }
    return painter.end();
  }

  void paintBand(QPainter& painter, const Band& b, double top, const PageContext& ctx) {
    for (const Item& it : b.items) {
      QRectF r(u_.x(it.x), top + u_.y(it.y), u_.x(it.width), u_.y(it.height));
      switch (it.kind) {
        case Item::Kind::Text: {
          QString text = displayText(itemText(it, src_, ctx));
          if (text.isEmpty()) break;
          QFont f = qfont(it.font);
          painter.setFont(f);
          painter.setPen(Qt::black);
          if (it.stretch) {
            QFontMetricsF fm(f, &dev_);
            r.setHeight(std::max(r.height(), fm.boundingRect(QRectF(r.x(), r.y(), r.width(), 1e9), alignFlags(it), text).height()));
          }
          painter.drawText(r, alignFlags(it), text);
          break;
        }
        case Item::Kind::Image: {
          std::string path = it.expression ? it.expression(src_, ctx)
                             : (!it.field.empty() && !src_.atEnd()) ? valueText(src_.value(it.field), -1, ctx.dateFormat)
                                                                    : it.text;
          if (path.empty()) break;
          QImage img(toQt(path));
          if (img.isNull()) break;
          QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
          QRectF target(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2, s.width(), s.height());
          painter.drawImage(target, img);
          break;
        }
        case Item::Kind::Line:
          painter.setPen(QPen(Qt::black, u_.y(it.penWidth)));
          painter.drawLine(QPointF(r.x(), r.y()), QPointF(r.x() + r.width(), r.y() + u_.y(it.height)));
          break;
        case Item::Kind::Box:
          painter.setPen(QPen(Qt::black, u_.y(it.penWidth)));
          painter.setBrush(Qt::NoBrush);
          painter.drawRect(r);
          break;
      }
    }
  }

  const Layout& layout_;
  ReportSource& src_;
  QPagedPaintDevice& dev_;
  RenderOptions opt_;
  Units u_;
  double pageHeight_ = 0;
  std::vector<Page> pages_;
  double y_ = 0;
};

}  // namespace

QPageLayout ReportRenderer::pageLayout(const Layout& l) {
  return QPageLayout(QPageSize(l.pageSize),
                     l.orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(l.marginLeft, l.marginTop, l.marginRight, l.marginBottom), QPageLayout::Millimeter);
}

int ReportRenderer::render(const Layout& layout, ReportSource& source, QPagedPaintDevice& device,
                           const RenderOptions& options) {
  device.setPageLayout(pageLayout(layout));
  return Renderer(layout, source, device, options).run();
}

}  // namespace runtime::report
