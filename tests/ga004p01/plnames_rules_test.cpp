// The naming rules over plain plant records: every rule of the display name,
// the index name and the cultivar transform, one row per rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ga004p01/plnames.h"
#include "support/core/strings.h"

namespace ga004p01 {
namespace {

using testsupport::pad;

// Field widths of the plant table: the index name keeps genus, species and
// sub-specific name at these widths.
constexpr int kGenusWidth = 25;
constexpr int kSpeciesWidth = 25;
constexpr int kSubspeciesWidth = 25;

// A plant as the table stores it (character fields at full width).
PlantFields botanical(std::string genus, std::string species = "", std::string cultivar = "") {
  // The fields are padded because the rules must cope with the trailing blanks of the table. What
  // is not set here keeps its default, and each case then adds only the fields its rule needs.
  PlantFields p;
  p.genuscd = 1;
  p.genus = pad(genus, kGenusWidth);
  p.species = pad(species, kSpeciesWidth);
  p.subspecies = pad("", kSubspeciesWidth);
  p.cultivar = pad(cultivar, 40);
  return p;
}

// Switches on each setting the cases use, with " (" and ")" around the cultivar in the full trade
// form. A case proves that a setting is needed by turning just that one off in a copy.
NamingSettings allSettings() {
  NamingSettings s;
  s.pufullname = true;
  s.tradebit1 = " (";
  s.tradebit2 = ")";
  s.showdiv = s.showpbr = s.showagm = s.showsymbol = true;
  return s;
}
// The values are given by position. As long as they are all true their order does not matter, but
// a new option added to NameOptions has to be added here too.
NameOptions allOptions() { return {true, true, true, true, true, true, true}; }

// The first flag says whether the rank word is written as part of the name, the second whether a
// dot follows it.
RankType rankWord(std::string word, bool dot) { return {word, true, dot}; }
// A rank that is found but writes no word. That differs from having no rank at all: the trade rule
// for T works with this one and not with a missing one.
RankType silentRank() { return {"Trade", false, false}; }

struct DisplayCase {
  const char* what;
  PlantFields plant;
  NameLookups lookups;
  NamingSettings settings;
  NameOptions options;
  std::string expected;
};

std::vector<DisplayCase> displayCases() {
  std::vector<DisplayCase> cases;
  // The arguments are taken by value, so each case keeps its own copy. The blocks below rely on
  // this when they change p or lk after a case is added and go on to the next one.
  auto add = [&](const char* what, PlantFields p, NameLookups lk, NamingSettings s, NameOptions o,
                 std::string expected) { cases.push_back({what, p, lk, s, o, expected}); };
  // The defaults leave the optional parts off, so a case using none and off shows the bare name.
  const NamingSettings none;
  const NameOptions off;

  // Common names.
  {
    // The genus stays empty, and so the name is built from the common name.
    PlantFields p;
    p.comname = pad("  Lady's mantle  ", 40);
    p.pbr = true;
    add("common name trimmed, PBR", p, {}, allSettings(), allOptions(), "Lady's mantle PBR");
    NamingSettings noPbr = allSettings();
    noPbr.showpbr = false;
    add("PBR needs showpbr", p, {}, noPbr, allOptions(), "Lady's mantle");
    NameOptions noAllow = allOptions();
    noAllow.allowpbr = false;
    add("PBR needs allowpbr", p, {}, allSettings(), noAllow, "Lady's mantle");
    // The division is given both a code and a text, so its absence from the result comes from the
    // common-name rule and not from missing data.
    p.divcd = 3;
    p.doublefl = true;
    p.agm = true;
    p.colour = pad("White", 60);
    p.group = pad("HERB", 9);
    NameLookups lk;
    lk.abrdesc = "Div 3";
    add("common name: suffixes but never a division", p, lk, allSettings(), allOptions(),
        "Lady's mantle PBR (d) AGM (White) [HERB]");
  }

  // Genus, species and cultivar.
  add("genus and cultivar", botanical("Rosa", "", "Alba"), {}, none, off, "Rosa 'Alba'");
  add("genus, species, cultivar trimmed", botanical("Acer", "palmatum", "  Osakazuki "), {}, none,
      off, "Acer palmatum 'Osakazuki'");
  add("genus alone", botanical("Hosta"), {}, none, off, "Hosta");
  {
    PlantFields p = botanical("Rosa", "", "Alba");
    p.collector = pad("  BSWJ 123", 30);
    add("collector follows the cultivar", p, {}, none, off, "Rosa 'Alba' BSWJ 123");
  }

  // Hybrid markers, as stored.
  {
    // The genus marker is joined to the genus exactly as stored. "x " brings its own blank, while
    // "+" stands directly against the name.
    NameLookups lk;
    lk.hybridg = "x ";
    add("genus marker keeps its trailing blank", botanical("Chitalpa", "tashkentensis"), lk, none,
        off, "x Chitalpa tashkentensis");
    lk.hybridg = "+";
    add("genus marker without a blank", botanical("Laburnocytisus", "adamii"), lk, none, off,
        "+Laburnocytisus adamii");
    // A marker of blanks counts as none; joined as stored, it would put two blanks before "Rosa".
    lk.hybridg = "  ";
    add("blank genus marker is none", botanical("Rosa"), lk, none, off, "Rosa");
  }
  {
    NameLookups lk;
    lk.hybridsp = "x";
    add("species marker between genus and species", botanical("Salvia", "jamensis"), lk, none, off,
        "Salvia x jamensis");
    // The species marker is not trimmed, and a blank is added on each side. "x" gives single
    // blanks, while "x " leaves two before the species.
    lk.hybridsp = "x ";
    add("species marker as stored", botanical("Salvia", "jamensis"), lk, none, off,
        "Salvia x  jamensis");
  }

  // Rank words.
  {
    PlantFields p = botanical("Cornus", "alba");
    p.sspcode = "v";
    p.subspecies = pad("sibirica", kSubspeciesWidth);
    NameLookups lk;
    // The word is trimmed before the dot is added, which gives "var." and not "var .".
    lk.rank = rankWord(" var ", true);
    add("rank word trimmed with its dot", p, lk, none, off, "Cornus alba var. sibirica");
    lk.rank = rankWord("subsp", false);
    add("rank word without a dot", p, lk, none, off, "Cornus alba subsp sibirica");
    // The dot belongs to the word: when the word is not part of the name, the dot flag has no
    // effect.
    lk.rank = RankType{"forma", false, true};
    add("rank word not part of the name", p, lk, none, off, "Cornus alba sibirica");
    lk.rank.reset();
    add("unknown rank code: no rank word", p, lk, none, off, "Cornus alba sibirica");
  }

  // Rank T: a trade designation.
  {
    // For rank T the sub-specific name holds the trade designation. It replaces the cultivar,
    // which returns between the two trade bits only when both pufullname and allowfull are set.
    PlantFields p = botanical("Rosa", "", "Iceberg");
    p.sspcode = "T";
    p.subspecies = pad("KORbin", kSubspeciesWidth);
    NameLookups lk;
    lk.rank = silentRank();
    add("T: trade designation alone", p, lk, none, off, "Rosa KORbin");
    add("T: full form", p, lk, allSettings(), allOptions(), "Rosa KORbin (Iceberg)");
    NamingSettings shortForm = allSettings();
    shortForm.pufullname = false;
    add("T: full form needs pufullname", p, lk, shortForm, allOptions(), "Rosa KORbin");
    NameOptions noFull = allOptions();
    noFull.allowfull = false;
    add("T: full form needs allowfull", p, lk, allSettings(), noFull, "Rosa KORbin");
    // The bits go in unchanged, blanks included, and only the end of the finished name is trimmed.
    // The two blanks after the closing quote therefore disappear.
    NamingSettings bits = allSettings();
    bits.tradebit1 = " = '";
    bits.tradebit2 = "'  ";
    add("T: trade bits as stored, result trimmed", p, lk, bits, allOptions(),
        "Rosa KORbin = 'Iceberg'");
    lk.rank = rankWord("tr", true);
    add("T: rank word still written", p, lk, none, off, "Rosa tr. KORbin");
    // The code T alone is not enough. Without a rank record the plant follows the ordinary rule:
    // sub-specific name, then the cultivar in quotes, even with the full form switched on.
    lk.rank.reset();
    add("T unknown to ssptypes: no trade rule", p, lk, allSettings(), allOptions(),
        "Rosa KORbin 'Iceberg'");
    // With a blank designation there is nothing to replace the cultivar, so it is written in
    // quotes as usual.
    PlantFields noTrade = botanical("Rosa", "", "Iceberg");
    noTrade.sspcode = "T";
    NameLookups known;
    known.rank = silentRank();
    add("T without a designation: the cultivar", noTrade, known, allSettings(), allOptions(),
        "Rosa 'Iceberg'");
  }

  // Rank G: a group.
  {
    // Parentheses set the group apart from the cultivar that follows it. With no cultivar there is
    // nothing to set apart, and the group stands bare.
    PlantFields p = botanical("Clematis", "", "Alba Luxurians");
    p.sspcode = "G";
    p.subspecies = pad("Viticella", kSubspeciesWidth);
    NameLookups lk;
    lk.rank = RankType{"Group", false, false};
    add("G with a cultivar: group in parentheses", p, lk, none, off,
        "Clematis (Viticella) 'Alba Luxurians'");
    p.cultivar = pad("", 40);
    add("G without a cultivar: no brackets", p, lk, none, off, "Clematis Viticella");
  }

  // Odd names.
  {
    // Species, species marker, cultivar and collector are all filled in to show that an odd name
    // replaces them. Only the genus and its marker stay in front.
    PlantFields p = botanical("Rosa", "canina", "Alba");
    p.collector = pad("BSWJ 1", 30);
    // The stars separate a long form from a short one. The long form is used when both pufullname
    // and allowfull are set, otherwise the short one.
    p.oddname = pad("abc***xyz", 60);
    NameLookups lk;
    lk.hybridg = "x ";
    lk.hybridsp = "x";
    add("odd name: long form", p, lk, allSettings(), allOptions(), "x Rosa abc");
    NamingSettings shortForm = allSettings();
    shortForm.pufullname = false;
    add("odd name: short form without pufullname", p, lk, shortForm, allOptions(), "x Rosa xyz");
    NameOptions noFull;
    add("odd name: short form without allowfull", p, lk, allSettings(), noFull, "x Rosa xyz");
    // An odd name without stars serves for both forms. Only its ends are trimmed, so the two
    // blanks inside it stay.
    p.oddname = pad("  Blush  Beauty", 60);
    add("odd name without stars, full", p, {}, allSettings(), allOptions(), "Rosa Blush  Beauty");
    add("odd name without stars, short", p, {}, none, off, "Rosa Blush  Beauty");
    p.oddname = pad(" long one *** short one ", 60);
    add("odd name forms trimmed", p, {}, none, off, "Rosa short one");
    // Only the first stars split the name, so the long form is "a".
    p.oddname = pad("a***b***c", 60);
    add("odd name splits at the first stars", p, {}, allSettings(), allOptions(), "Rosa a");
  }

  // Division.
  {
    PlantFields p = botanical("Narcissus", "", "Tete-a-tete");
    p.divcd = 12;
    NameLookups lk;
    // The text is trimmed before it goes between the angle brackets.
    lk.abrdesc = " Cyc  ";
    add("division shown", p, lk, allSettings(), allOptions(), "Narcissus 'Tete-a-tete' <Cyc>");
    NamingSettings noDiv = allSettings();
    noDiv.showdiv = false;
    add("division needs showdiv", p, lk, noDiv, allOptions(), "Narcissus 'Tete-a-tete'");
    NameOptions noAllow = allOptions();
    noAllow.allowdiv = false;
    add("division needs allowdiv", p, lk, allSettings(), noAllow, "Narcissus 'Tete-a-tete'");
    lk.abrdesc.reset();
    add("division record missing", p, lk, allSettings(), allOptions(), "Narcissus 'Tete-a-tete'");
    // Code 0 means no division, and it decides even though the lookup supplies a text.
    p.divcd = 0;
    lk.abrdesc = "Cyc";
    add("division code 0", p, lk, allSettings(), allOptions(), "Narcissus 'Tete-a-tete'");
  }

  // Symbols and awards.
  {
    PlantFields p = botanical("Ilex", "aquifolium");
    // The order is fixed as d, v, m, f, F. Case matters here: "f" stands for female and "F" for
    // fruit.
    p.doublefl = p.variegated = p.male = p.female = p.fruit = true;
    add("all five symbols", p, {}, allSettings(), allOptions(), "Ilex aquifolium (d/v/m/f/F)");
    NamingSettings noSym = allSettings();
    noSym.showsymbol = false;
    add("symbols need showsymbol", p, {}, noSym, allOptions(), "Ilex aquifolium");
    PlantFields fruitOnly = botanical("Ilex", "aquifolium");
    fruitOnly.fruit = true;
    add("fruit alone", fruitOnly, {}, allSettings(), allOptions(), "Ilex aquifolium (F)");
    PlantFields twoFlags = botanical("Ilex", "aquifolium");
    twoFlags.variegated = twoFlags.female = true;
    add("symbols keep their order", twoFlags, {}, allSettings(), allOptions(),
        "Ilex aquifolium (v/f)");
  }
  {
    PlantFields p = botanical("Zinnia", "", "Profusion");
    p.agm = true;
    // "G" is written as "AAS Gold Medal" and "A" as "AAS"; another letter, such as the "X" below,
    // writes nothing.
    p.aas = "G";
    p.divcd = 2;
    p.doublefl = true;
    NameLookups lk;
    lk.abrdesc = "Dbl";
    add("awards after division and symbols", p, lk, allSettings(), allOptions(),
        "Zinnia 'Profusion' <Dbl> (d) AGM AAS Gold Medal");
    // allowagm, and likewise showagm below, controls the AAS award as well as the AGM.
    NameOptions noAwards = allOptions();
    noAwards.allowagm = false;
    add("awards need allowagm", p, lk, allSettings(), noAwards, "Zinnia 'Profusion' <Dbl> (d)");
    NamingSettings hidden = allSettings();
    hidden.showagm = false;
    add("awards need showagm", p, lk, hidden, allOptions(), "Zinnia 'Profusion' <Dbl> (d)");
    PlantFields aas = botanical("Zinnia", "", "Profusion");
    aas.aas = "A";
    add("AAS alone", aas, {}, allSettings(), allOptions(), "Zinnia 'Profusion' AAS");
    aas.aas = "X";
    add("other award letters: none", aas, {}, allSettings(), allOptions(), "Zinnia 'Profusion'");
  }

  // Colour and group.
  {
    // 43 characters, 45 with the two marks
    const std::string colour45 = "Deep crimson fading to a soft old rose pink";
    PlantFields p = botanical("Rosa", "", "Alba");
    // The colour is trimmed first and measured afterwards: 45 characters are over the limit, so
    // the first 40 and three dots remain.
    p.colour = pad("  " + colour45 + "!!", 60);
    NameOptions colour;
    colour.retcolour = true;
    add("colour over 40 characters cut", p, {}, none, colour,
        "Rosa 'Alba' (" + colour45.substr(0, 40) + "...)");
    // Exactly 40 characters is still within the limit, so the value is written whole and without
    // dots.
    const std::string forty(40, 'c');
    p.colour = pad(forty, 60);
    add("colour of 40 characters whole", p, {}, none, colour, "Rosa 'Alba' (" + forty + ")");
    p.colour = pad(" Red ", 60);
    add("colour trimmed", p, {}, none, colour, "Rosa 'Alba' (Red)");
    // Colour depends on the option alone. It is shown above with no settings on, and is missing
    // here with all of them on.
    add("colour only with retcolour", p, {}, allSettings(), off, "Rosa 'Alba'");
    p.colour = pad("", 60);
    add("blank colour: nothing", p, {}, none, colour, "Rosa 'Alba'");
    p.group = pad(" HT", 9);
    NameOptions group;
    group.retgroup = true;
    add("group in square brackets", p, {}, none, group, "Rosa 'Alba' [HT]");
    add("group only with retgroup", p, {}, none, colour, "Rosa 'Alba'");
  }

  // The whole name in its order.
  {
    // Each part is filled at once to fix the order: genus, species, rank, cultivar, collector,
    // PBR, division, symbols, awards, colour, group.
    PlantFields p = botanical("Rosa", "gallica", "Versicolor");
    p.sspcode = "v";
    p.subspecies = pad("officinalis", kSubspeciesWidth);
    p.collector = pad("HCM 7", 30);
    p.divcd = 4;
    p.pbr = p.agm = p.doublefl = true;
    p.aas = "A";
    p.colour = pad("Striped", 60);
    p.group = pad("GAL", 9);
    NameLookups lk;
    lk.hybridg = "x ";
    lk.hybridsp = "x";
    lk.rank = rankWord("var", true);
    lk.abrdesc = "Gal";
    add("complete name", p, lk, allSettings(), allOptions(),
        "x Rosa x gallica var. officinalis 'Versicolor' HCM 7 PBR <Gal> (d) AGM AAS (Striped) [GAL]");
  }
  return cases;
}

TEST(PlantDisplayName, FollowsEveryRule) {
  for (const DisplayCase& c : displayCases()) {
    // Adds the text of the case to a failure message, since the rows share one assertion.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(displayName(c.plant, c.lookups, c.settings, c.options), c.expected);
  }
}

TEST(PlantDisplayName, EmptyRecordGivesEmptyName) {
  // A table at its end reads as blank fields.
  PlantFields blank;
  // With the settings and options all on, a blank record must still give no stray quotes, brackets
  // or blanks.
  blank.genus = pad("", kGenusWidth);
  blank.comname = pad("", 40);
  EXPECT_EQ(displayName(blank, {}, allSettings(), allOptions()), "");
}

// indexName needs to know only whether the rank code was found, not its word, so a flag takes the
// place of the lookups.
struct IndexCase {
  const char* what;
  PlantFields plant;
  bool rankFound;
  NamingSettings settings;
  std::string expected;
};

std::vector<IndexCase> indexCases() {
  std::vector<IndexCase> cases;
  const NamingSettings none;
  const std::string rosa = pad("ROSA", kGenusWidth);

  // Unlike the display name, the key keeps the leading blanks and the full 40 columns of the
  // common name.
  PlantFields common;
  common.genus = pad("", kGenusWidth);
  common.comname = pad("  Lady's mantle", 40);
  cases.push_back({"common name upper case, not trimmed", common, false, none,
                   pad("  LADY'S MANTLE", 40)});

  // A plant without a species gets no blank species columns: the cultivar follows the genus
  // columns directly, at position 26.
  cases.push_back({"genus at full width, then cultivar", botanical("Rosa", "", "Alba"), false, none,
                   rosa + "ALBA"});
  cases.push_back({"genus alone", botanical("Rosa"), false, none, rosa});
  cases.push_back({"species at full width", botanical("Rosa", "canina", "Kiese"), false, none,
                   rosa + pad("CANINA", kSpeciesWidth) + "KIESE"});
  // Blanks and hyphens are dropped, so different spellings of one cultivar, such as "Mary-Rose"
  // and "Mary Rose", get the same key.
  cases.push_back({"cultivar stripped of blanks, quotes, hyphens",
                   botanical("Rosa", "", "Mary-Rose Ann"), false, none, rosa + "MARYROSEANN"});
  // The literals are split because a hex escape takes in every hex digit after it: "\xEFa" would
  // be read as one escape. The bytes EF and E9 become CF and C9, the capitals of the same letters.
  cases.push_back({"accented letters upper-cased", botanical("Rosa", "", "Ga\xEF" "a \xE9" "lan"), false, none,
                   rosa + "GA\xCF" "A\xC9LAN"});
  {
    // The byte D4 is first replaced by a small "o", which the upper-casing then turns into "O".
    PlantFields p = botanical("Rosa", "", "\xD4pal");
    cases.push_back({"capital O circumflex becomes o", p, false, none, rosa + "OPAL"});
  }
  {
    PlantFields p = botanical("Cornus", "", "Elegantissima");
    p.sspcode = "v";
    p.subspecies = pad("sibirica", kSubspeciesWidth);
    cases.push_back({"no species: sub-specific name follows the genus", p, true, none,
                     pad("CORNUS", kGenusWidth) + pad("SIBIRICA", kSubspeciesWidth) +
                         "ELEGANTISSIMA"});
  }
  {
    // The designation takes the place of the cultivar and is not padded, whereas an ordinary
    // sub-specific name keeps its 25 columns.
    PlantFields p = botanical("Rosa", "", "Iceberg");
    p.sspcode = "T";
    p.subspecies = pad("KORbin", kSubspeciesWidth);
    p.pbr = true;
    cases.push_back({"T: trade designation alone", p, true, none, rosa + "KORBIN"});
    NamingSettings full;
    full.pufullname = true;
    // The blanks in the bits do not reach the key: " (" and ") " leave only the parentheses.
    full.tradebit1 = " (";
    full.tradebit2 = ") ";
    cases.push_back({"T full: designation, bits, cultivar", p, true, full, rosa + "KORBIN(ICEBERG)"});
    // The plant has had PBR rights since the first T case, but the key shows them only once
    // showpbr is set.
    full.showpbr = true;
    cases.push_back({"T full with PBR shown", p, true, full, rosa + "KORBIN(ICEBERG)PBR"});
    // With the rank not found, the sub-specific name is padded and the bits are left out. PBR is
    // missing too, although showpbr is still on.
    cases.push_back({"T unknown to ssptypes: no trade rule", p, false, full,
                     rosa + pad("KORBIN", kSubspeciesWidth) + "ICEBERG"});
  }
  {
    // Nothing but genus, species, sub-specific name and cultivar counts.
    PlantFields p = botanical("Rosa", "", "Alba");
    p.oddname = pad("abc***xyz", 60);
    p.collector = pad("BSWJ 1", 30);
    p.divcd = 3;
    cases.push_back({"odd name, collector and division not used", p, false, none, rosa + "ALBA"});
  }
  return cases;
}

TEST(PlantIndexName, FollowsEveryRule) {
  for (const IndexCase& c : indexCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(indexName(c.plant, c.rankFound, c.settings), c.expected);
  }
}

TEST(PlantIndexName, SortsBotanically) {
  // The genus columns come first, so every Rosa sorts before Rosaceae; what follows
  // the genus columns (species, or the cultivar of a plant without one) sorts next.
  const NamingSettings none;
  // The keys are listed out of order, and "alba" is in lower case on purpose: had it not been
  // upper-cased in the key, it would sort after "ZETA".
  std::vector<std::string> keys = {
      indexName(botanical("Rosa", "", "Zeta"), false, none),
      indexName(botanical("Rosa", "canina"), false, none),
      indexName(botanical("Rosaceae"), false, none),
      indexName(botanical("Rosa", "", "alba"), false, none),
  };
  std::vector<std::string> sorted = keys;
  std::sort(sorted.begin(), sorted.end());
  // ALBA, CANINA, ZETA, then ROSACEAE. A cultivar without a species sorts among the species names,
  // because both start right after the genus columns.
  EXPECT_EQ(sorted, (std::vector<std::string>{keys[3], keys[1], keys[0], keys[2]}));
}

// This transform keeps the case of the letters, as "MaryRoseAnn" shows; the upper-casing seen in
// the index name is a separate step.
TEST(Xfrmcuname, StripsCultivarNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"'Mary-Rose Ann'", "MaryRoseAnn"},
      {"  Old Blush   ", "OldBlush"},
      {"\xD4range \xF4", "orange\xF4"},  // only the capital O circumflex is replaced
      {"", ""},
      {"   ", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(xfrmcuname(in), out) << in;
}

}  // namespace
}  // namespace ga004p01
