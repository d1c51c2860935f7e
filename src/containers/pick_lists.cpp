// Builders of the type, material and container picking lists; see pick_lists.h.
#include "containers/pick_lists.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "containers/code_names.h"
#include "xbase/text_case.h"

namespace containers {
namespace {

long long whole(double n) { return static_cast<long long>(std::llround(n)); }

struct BmRow {
  std::string text;
  uint32_t recno;
  std::string keyType, keyAlpha;
};

}  // namespace

runtime::Array fillTypes(runtime::Runtime& rt) {
  DeletedSetting hidden(rt.data(), true);
  xbase::WorkArea& types = rt.data().area("potTypes");
  AreaPlace place(types);
  struct TypeRow { std::string de, key; long long no; uint32_t recno; };
  std::vector<TypeRow> rows;
  types.setOrder("potTypeDe");
  for (types.goTop(); !types.eof(); types.skip()) {
    std::string de = types.getString("potTypeDe");
    rows.push_back({de, xbase::upperText(de), whole(types.getNumber("potTypeNo")), types.recno()});
  }
  std::stable_sort(rows.begin(), rows.end(), [](const TypeRow& a, const TypeRow& b) { return a.key < b.key; });
  runtime::Array list(static_cast<int>(rows.size()) + 1, 3);
  list.at(1, 1) = xbase::Value("All");
  list.at(1, 2) = xbase::Value(0);
  list.at(1, 3) = xbase::Value(0);
  for (size_t i = 0; i < rows.size(); ++i) {
    int r = static_cast<int>(i) + 2;
    list.at(r, 1) = xbase::Value(rows[i].de);
    list.at(r, 2) = xbase::Value(rows[i].no);
    list.at(r, 3) = xbase::Value(rows[i].recno);
  }
  return list;
}

runtime::Array fillMats(runtime::Runtime& rt) {
  DeletedSetting hidden(rt.data(), true);
  xbase::WorkArea& mats = rt.data().area("material");
  AreaPlace place(mats);
  std::vector<std::pair<std::string, long long>> rows;
  mats.setOrder("material");
  for (mats.goTop(); !mats.eof(); mats.skip())
    rows.emplace_back(mats.getString("material"), whole(mats.getNumber("matlcd")));
  runtime::Array list(static_cast<int>(rows.size()) + 1, 2);
  list.at(1, 1) = xbase::Value("All");
  list.at(1, 2) = xbase::Value(0);
  for (size_t i = 0; i < rows.size(); ++i) {
    list.at(static_cast<int>(i) + 2, 1) = xbase::Value(rows[i].first);
    list.at(static_cast<int>(i) + 2, 2) = xbase::Value(rows[i].second);
  }
  return list;
}

std::string bmRowText(long long qty, long long potcd, const std::string& potde,
                      const std::string& material, const std::string& typeDe) {
  char qtyText[32];
  if (qty > 9999 || qty < -999) {
    std::snprintf(qtyText, sizeof qtyText, "****");  // STR() of a number too wide for 4 places
  } else {
    std::snprintf(qtyText, sizeof qtyText, "%4lld", qty);
  }
  return std::string(qtyText) + " x " + "C#" + padTo(std::to_string(potcd), 5) + " " + potde + " " +
         material + " " + typeDe;
}

runtime::Array fillBm(runtime::Runtime& rt, const BmFilter& filter, BmOrder order) {
  xbase::Session& data = rt.data();
  DeletedSetting hidden(data, true);
  xbase::WorkArea& pots = data.area("pots");
  xbase::WorkArea& types = data.area("potTypes");
  xbase::WorkArea& mats = data.area("material");
  const size_t typeWidth = fieldWidth(types, "potTypeDe", 60);
  const size_t matWidth = fieldWidth(mats, "material", 30);
  const size_t deWidth = fieldWidth(pots, "potde", 50);

  CodeNames typeNames(types, "PotTypeNo", [typeWidth](const xbase::WorkArea& a) {
    return padTo(a.getString("potTypeDe"), typeWidth);
  });
  CodeNames matNames(mats, "MATLcd", [matWidth](const xbase::WorkArea& a) {
    return padTo(a.getString("material"), matWidth);
  });
  const std::string blankType(typeWidth, ' '), blankMat(matWidth, ' ');

  std::vector<BmRow> rows;
  {
    AreaPlace place(pots);
    pots.setOrder("");
    const int fType = pots.fieldIndex("potTypeNo"), fMat = pots.fieldIndex("matlcd");
    const int fQty = pots.fieldIndex("qty"), fCode = pots.fieldIndex("potcd"), fDe = pots.fieldIndex("potde");
    for (pots.goTop(); !pots.eof(); pots.skip()) {
      long long typeNo = whole(pots.get(fType).asNumber());
      long long matlcd = whole(pots.get(fMat).asNumber());
      if (filter.potTypeNo != 0 && typeNo != filter.potTypeNo) continue;
      if (filter.matlcd != 0 && matlcd != filter.matlcd) continue;
      std::string de = padTo(pots.get(fDe).asString(), deWidth);
      const std::string& typeDe = typeNo ? typeNames.name(typeNo) : blankType;
      const std::string& matName = matlcd ? matNames.name(matlcd) : blankMat;
      const std::string& typeShown = typeDe.empty() ? blankType : typeDe;
      const std::string& matShown = matName.empty() ? blankMat : matName;
      std::string upDe = xbase::upperText(de), upType = xbase::upperText(typeShown);
      rows.push_back({bmRowText(whole(pots.get(fQty).asNumber()), whole(pots.get(fCode).asNumber()), de,
                                matShown, typeShown),
                      pots.recno(), upType + upDe, upDe + upType});
    }
  }

  if (rows.empty()) {
    runtime::Array none(1, 4);
    none.at(1, 1) = xbase::Value("None");
    none.at(1, 2) = xbase::Value(kInitNo);
    none.at(1, 3) = xbase::Value("");
    none.at(1, 4) = xbase::Value("");
    return none;
  }
  const bool byType = order == BmOrder::TypeAlpha;
  std::stable_sort(rows.begin(), rows.end(), [byType](const BmRow& a, const BmRow& b) {
    return byType ? a.keyType < b.keyType : a.keyAlpha < b.keyAlpha;
  });
  runtime::Array list(static_cast<int>(rows.size()), 4);
  for (size_t i = 0; i < rows.size(); ++i) {
    int r = static_cast<int>(i) + 1;
    list.at(r, 1) = xbase::Value(std::move(rows[i].text));
    list.at(r, 2) = xbase::Value(rows[i].recno);
    list.at(r, 3) = xbase::Value(std::move(rows[i].keyType));
    list.at(r, 4) = xbase::Value(std::move(rows[i].keyAlpha));
  }
  return list;
}

bool isNoneRow(const runtime::Array& list, int row) {
  if (row < 1 || row > list.rows()) return false;
  return list.at(row, 2).asInt(-1) == kInitNo;
}

int countOfType(runtime::Runtime& rt, long long potTypeNo) {
  xbase::Session& data = rt.data();
  DeletedSetting hidden(data, true);
  data.exact = false;   // the type's part of the key finds its first container
  xbase::WorkArea& pots = data.area("pots");
  AreaPlace place(pots);
  pots.setOrder("PTYPXPCD");   // STR(potTypeNo,10)+STR(potcd,10)
  const int fType = pots.fieldIndex("potTypeNo");
  int n = 0;
  if (pots.seek(xbase::Value(str10(potTypeNo))))
    for (; !pots.eof() && whole(pots.get(fType).asNumber()) == potTypeNo; pots.skip()) ++n;
  return n;
}

}  // namespace containers
