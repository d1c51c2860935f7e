// The photo and article lists; see photo_article_lists.h.
#include "ga004p01/photo_article_lists.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ga004p01/alltrim.h"
#include "ga004p01/plant_list_rows.h"
#include "ga004p01/plnames_seek.h"
#include "runtime/runtime.h"
#include "runtime/wait_notes.h"
#include "xbase/expr.h"
#include "xbase/text_case.h"

namespace ga004p01 {
namespace {

using xbase::Value;
using xbase::WorkArea;
using xbase::formatStr;

runtime::Array arrayOf(const std::vector<std::vector<Value>>& rows, int cols) {
  runtime::Array out(static_cast<int>(rows.size()), cols);
  for (int r = 0; r < static_cast<int>(rows.size()); ++r)
    for (int c = 0; c < cols; ++c) out.at(r + 1, c + 1) = rows[r][c];
  return out;
}

// An article row's text: the article, where it was published and the source's code.
std::string articleText(WorkArea& article, WorkArea& sources) {
  std::string text = article.getString("artde");
  const bool hasSource = sources.seek(article.get("sourceno"));
  const std::string kind = hasSource ? sources.getString("bookormag") : std::string();
  if (kind == "B") {
    text += " (Book) Page:- " + alltrim(formatStr(article.getNumber("pageno"), 4));
  } else if (kind == "M") {
    text += " (Magazine) Issue:-" + formatStr(article.getNumber("issueyr"), 4) + "/" +
            formatStr(article.getNumber("issuemth"), 2) + "  Page " + formatStr(article.getNumber("pageno"), 4);
  } else {
    text += " (Other)";
  }
  return text + " " + (hasSource ? sources.getString("abrcode") : std::string());
}

}  // namespace

void fillpics(runtime::Runtime& rt, int grindx, int areaindx) {
  runtime::Variables& v = rt.vars();
  const double none = v.num("initno", 999999999);
  const std::string noneText = v.str("initchar", "x");
  std::vector<std::vector<Value>> rows;
  double grno = 0, gnareacd = 0;
  if (areaOfLists(rt, grindx, areaindx, grno, gnareacd)) {
    DatabaseTable gardpics(rt, "gardpics"), picheads(rt, "picheads"), photoset(rt, "photoset");
    WorkArea &g = gardpics.area(), &heads = picheads.area(), &sets = photoset.area();
    g.setOrder("gxaxseq");
    heads.setOrder("picno");
    sets.setOrder("photosetno");
    if (g.seek(Value(formatStr(grno, 10) + formatStr(gnareacd, 10))))
      for (; !g.eof() && g.getNumber("grno") == grno && g.getNumber("gnareacd") == gnareacd; g.skip()) {
        const double seq = g.getNumber("seq"), picno = g.getNumber("picno");
        if (heads.seek(Value(picno))) {
          const std::string setid = sets.seek(heads.get("photosetno")) ? sets.getString("photosetid")
                                                                        : std::string(30, ' ');
          rows.push_back({Value(formatStr(seq, 3) + " " + setid + " " + heads.getString("phototitle") + " " +
                                heads.getString("picfname") + " " + formatStr(picno, 6)),
                          Value(alltrim(heads.getString("picfname"))), Value(seq), Value(picno), heads.get("oleflag")});
        } else {
          rt.waitNotes().show("ERROR:- Record not found in PICHEADS", 1000);
          rows.push_back({Value(formatStr(seq, 3) + " Record not found in PICHEADS " + formatStr(picno, 6)),
                          Value(noneText), Value(seq), Value(picno), Value("L")});
        }
      }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const auto& a, const auto& b) { return a[0].asString() < b[0].asString(); });
  if (rows.empty()) rows.push_back({Value("None"), Value(noneText), Value(none), Value(none), Value(noneText)});
  v.setArray("pics", arrayOf(rows, 5));
}

runtime::Array fillARTS(runtime::Runtime& rt) {
  WorkArea& plants = rt.data().area("plants");
  const double plantno = plants.getNumber("plantno");
  const std::string genus = xbase::upperText(alltrim(plants.getString("genus")));
  DatabaseTable links(rt, "artap1"), articles(rt, "articles"), sources(rt, "artsourc");
  WorkArea &link = links.area(), &article = articles.area(), &source = sources.area();
  article.setOrder("artno");
  source.setOrder("sourceno");

  std::vector<std::vector<Value>> rows;
  auto filler = [&](const std::string& text) { rows.push_back({Value(text), Value(0), Value(0)}); };
  auto addLinked = [&](auto&& stillMatching) {
    bool any = false;
    for (; !link.eof() && stillMatching(); link.skip()) {
      if (!article.seek(link.get("artno"))) continue;
      rows.push_back({Value(articleText(article, source)), Value(article.recno()), Value(0)});
      any = true;
    }
    return any;
  };

  filler(std::string(100, '-'));
  filler("Articles linked to this Plant");
  filler(std::string(30, '-'));
  link.setOrder("plantno");
  const bool plantLinked = link.seek(Value(plantno)) && addLinked([&] { return link.getNumber("plantno") == plantno; });
  if (!plantLinked) filler("There are no articles for this plant");

  filler(std::string(100, '-'));
  filler("Articles linked to this Genus");
  filler(std::string(30, '-'));
  link.setOrder("genus");
  bool genusLinked = false;
  if (!genus.empty()) {
    const auto near = rt.data().near;
    rt.data().near = true;  // from the plant's genus onwards
    link.seek(Value(genus));
    rt.data().near = near;
    genusLinked = addLinked([&] {
      return xbase::upperText(alltrim(link.getString("genus"))).starts_with(genus);
    });
  }
  if (!genusLinked) filler("There are no articles linked to this Genus");
  return arrayOf(rows, 3);
}

}  // namespace ga004p01
