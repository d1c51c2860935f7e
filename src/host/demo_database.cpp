// The demo database's rows. Codes are chosen so that every reference names a
// record: pots name types, materials, origins and suppliers; events name pots
// and specimens; specimens name plants and garden areas.
#include "host/demo_database.h"

#include <filesystem>
#include <string>
#include <vector>

#include "host/demo_photos.h"
#include "schema/tables.h"
#include "xbase/session.h"

namespace host {
namespace {

using xbase::Date;
using xbase::Value;
using Row = std::vector<std::pair<std::string, Value>>;

// Windows-1252: the multiplication sign of hybrid names.
const std::string kCross = "\xD7";

// One row of `pots`. The rows of kPots are filled by position, and the first six members are all
// whole numbers, so two swapped values still compile and only show up as a wrong reference. type,
// matl and origin are codes of kTypes, kMaterials and kOrigins; supplier is a grno of kPeople. A 0
// in origin or supplier names no record, as in pot 33.
struct Pot {
  int potcd, type, matl, origin, supplier, qty;
  const char* desc;
  const char* colour;
  double cost;
  int year, month, day;  // buy date; year 0 = not known
  const char* frost;     // "Y", "N" or "" (don't know)
  const char* size;
  const char* notes;
};

// Pots refer to these by the code in front, not by the place in the list, so entries may be
// reordered but a code in use must keep its meaning. The same holds for kMaterials and kOrigins.
const std::vector<std::pair<int, const char*>> kTypes = {
    {1, "Terracotta pot"}, {2, "Window box"},   {3, "Raised bed"}, {4, "Hanging basket"},
    {5, "Seed tray"},      {6, "Glazed pot"},   {7, "Trough"},     {8, "Grow bag"},
    {9, "Module tray"}};
const std::vector<std::pair<int, const char*>> kMaterials = {
    {1, "Terracotta"}, {2, "Plastic"},          {3, "Wood"},  {4, "Glazed ceramic"},
    {5, "Galvanised steel"}, {6, "Reconstituted stone"}, {7, "Fibreglass"}, {8, "Wicker"},
    {9, "Coir"}};
const std::vector<std::pair<int, const char*>> kOrigins = {
    {1, "Garden centre"}, {2, "Specialist nursery"}, {3, "Mail order"},
    {4, "Gift"},          {5, "Home made"},          {6, "Car boot sale"}};

// 1 = main gardener, 3 = the system's "Plants to Buy" profile, 20 on = other
// profiles: suppliers ("P"), a seed supplier ("S"), a gardener, a garden centre
// counted both ways ("B") and a reviewer ("O").
struct Person {
  // The number other tables refer to: the supplier of a pot, the suppno of a catalogue entry and
  // the owner of a garden area. fillDemoTables also tests it: 1 sets maingr and gets the spring
  // date, 3 sets sysitem, so these two numbers cannot be given to other profiles.
  int grno;
  const char* code;
  const char* first;
  const char* surname;
  const char* addr1;
  const char* addr2;
  const char* addr3;
  const char* postcode;
  const char* phone;
  const char* fax;
  const char* email;
  const char* web;
  // Goes into the field `website`, while the address in `web` goes into `webaddr`; the two are
  // easily mixed up.
  const char* notes;   // the profile's web site notes (a memo)
};
const std::vector<Person> kPeople = {
    {1, "G", "Margaret", "Lindqvist", "Rose Cottage", "12 Mill Lane", "Ashby Parva", "LE17 5HR",
     "01455 209317", "", "margaret.lindqvist@example.org", "", ""},
    {3, "", "Plants to Buy", "", "", "", "", "", "", "", "", "", ""},
    {20, "P", "Hillside Nurseries", "", "Hollow Road", "Claybrooke", "Lutterworth", "LE17 4DN",
     "01455 880123", "01455 880124", "sales@hillside-nurseries.example", "www.hillside-nurseries.example",
     "Lavenders and herbs by post: https://www.hillside-nurseries.example/catalogue\r\n"
     "Open Tuesday to Sunday, closed in January."},
    {21, "P", "Barrow & Sons Pottery", "", "Unit 4, Kiln Yard", "Stoke Road", "Burslem", "ST6 3AP",
     "01782 551020", "", "orders@barrowpottery.example", "www.barrowpottery.example",
     "Frost-proof terracotta; seconds sold at the yard, see www.barrowpottery.example/seconds"},
    {22, "P", "The Potting Shed", "", "Market Place", "", "Market Harborough", "LE16 7AF",
     "01858 462210", "", "", "", ""},
    {23, "S", "Thorncroft Seeds", "", "PO Box 17", "", "Ipswich", "IP8 3BU", "01473 690044",
     "01473 690045", "help@thorncroft-seeds.example", "www.thorncroft-seeds.example",
     "Seed list each autumn: https://thorncroft-seeds.example/list"},
    {24, "G", "Tom", "Ashworth", "3 Church Walk", "", "Ashby Parva", "LE17 5HT", "01455 209554",
     "", "", "", ""},
    {25, "B", "Greenways Garden Centre", "", "A5 Watling Street", "", "Hinckley", "LE10 3ED",
     "01455 611900", "01455 611901", "info@greenways.example", "www.greenways.example",
     "Pots, compost and bedding. Loyalty card: https://www.greenways.example/card"},
    {26, "O", "Helen Marsh", "", "Garden Notes", "Magazine House", "Leicester", "LE1 6TP", "0116 250 1188",
     "", "helen.marsh@gardennotes.example", "www.gardennotes.example", "Reviews lavenders and alpines."}};

// Garden areas of other profiles than the main gardener's: under profile 3 one
// area for each of two suppliers, named as the supplier (the plants to buy
// there); under Tom his allotment. Barrow & Sons and The Potting Shed have none.
struct OwnedArea { int grno, cd; const char* desc; };
// Area codes start again at 1 for each owner, so an area is known by grno and cd together: {3, 1}
// and {24, 1} are different areas, and both differ from area 1 of the main gardener in kAreas.
const std::vector<OwnedArea> kOwnedAreas = {
    {3, 1, "Hillside Nurseries"}, {3, 2, "Thorncroft Seeds"}, {24, 1, "Allotment plot 7"}};
// A quantity of one plant in an area of kOwnedAreas. grno and area must together match an entry
// there, and plantno a plant of kPlants. The main gardener has no rows here; the plants of that
// profile are recorded one by one in kSpecimens.
struct GardenPlant { int grno, area, plantno, qty; };
// {3, 1, 13, 3} reads as three of plant 13 in area 1 of profile 3, the area named after supplier
// 20.
const std::vector<GardenPlant> kGardenPlants = {
    {3, 1, 1, 6}, {3, 1, 13, 3}, {3, 2, 14, 2}, {3, 2, 17, 1}, {24, 1, 19, 10}, {24, 1, 8, 4}};
struct CatalogEntry { int suppno, plantno; const char* ref; double price; };
// Each plant under profile 3 in kGardenPlants is also listed here for the supplier its area is
// named after: plants 1 and 13 for supplier 20, plants 14 and 17 for supplier 23. Change both
// lists together, or a plant to buy loses its price. Plant 2 has a price but is not on the list to
// buy.
const std::vector<CatalogEntry> kCatalog = {
    {20, 1, "HN-LAV-HID", 4.95}, {20, 2, "HN-LAV-GRO", 5.50}, {20, 13, "HN-THY-VUL", 3.25},
    {23, 14, "TS-BAS-GEN", 1.89}, {23, 17, "TS-LAT-MAT", 2.45}};

// The potcd ties a pot to its stays in kEvents and to its picture, which fillDemoTables finds by
// the same number. Lowering a qty needs a look at kEvents first, since the potno used there stays
// within the qty of the pot: pot 22 has qty 2 and its numbers 1 and 2 are both planted.
const std::vector<Pot> kPots = {
    {1, 1, 1, 1, 25, 4, "Long Tom pots, 15 cm", "Natural", 23.96, 2019, 3, 16, "N", "15 cm across, 20 cm deep", "Good for lilies and sweet peas."},
    {2, 1, 1, 2, 21, 2, "Rolled-rim pot, 30 cm", "Natural", 38.00, 2018, 5, 2, "Y", "30 cm across", "Frost-proof clay from Barrow & Sons."},
    {3, 1, 1, 1, 25, 6, "Standard pots, 9 cm", "Natural", 9.00, 2020, 2, 8, "N", "9 cm", ""},
    {4, 1, 1, 6, 0, 1, "Old strawberry planter", "Weathered", 5.00, 2017, 8, 27, "", "40 cm tall, 8 pockets", "Found at a car boot sale; one pocket chipped."},
    {5, 1, 1, 2, 21, 1, "Italian lemon pot, 45 cm", "Natural", 64.50, 2021, 4, 10, "Y", "45 cm across, 40 cm deep", "Home of the Meyer lemon."},
    {6, 2, 3, 5, 0, 2, "Cedar window box, kitchen", "Cedar", 0, 2016, 6, 1, "Y", "90 x 20 x 20 cm", "Made from offcuts of the shed."},
    {7, 2, 2, 1, 25, 3, "Self-watering window box", "Dark green", 29.97, 2022, 3, 19, "Y", "60 x 18 cm", "Reservoir holds about two litres."},
    {8, 2, 5, 3, 0, 1, "Zinc window box, front", "Zinc grey", 34.99, 2020, 9, 14, "Y", "80 x 22 cm", ""},
    {9, 3, 3, 5, 0, 2, "Raised bed, sleepers", "Oak", 180.00, 2015, 4, 4, "Y", "2.4 x 1.2 m, 45 cm high", "Vegetable beds by the greenhouse."},
    {10, 3, 5, 3, 0, 1, "Metal raised bed, herbs", "Olive", 89.00, 2021, 5, 23, "Y", "1.5 x 0.8 m", ""},
    {11, 3, 3, 5, 0, 1, "Table-top salad bed", "Larch", 45.00, 2023, 3, 5, "Y", "100 x 50 cm, on legs", "Safe from slugs, mostly."},
    {12, 4, 8, 1, 25, 2, "Wicker hanging basket, 35 cm", "Willow", 31.98, 2019, 5, 11, "N", "35 cm across", "Lined with moss each spring."},
    {13, 4, 5, 3, 0, 2, "Wire basket, 30 cm", "Black", 17.50, 2018, 4, 28, "N", "30 cm", ""},
    {14, 4, 9, 1, 25, 1, "Coir-lined basket, porch", "Brown", 12.99, 2022, 5, 7, "N", "40 cm", ""},
    {15, 5, 2, 1, 25, 10, "Full seed trays", "Black", 11.90, 2020, 1, 25, "N", "38 x 24 cm", "Rigid trays; wash in spring."},
    {16, 5, 2, 3, 23, 6, "Half seed trays with lids", "Clear", 14.40, 2021, 1, 30, "N", "23 x 17 cm", "Propagator lids."},
    {17, 5, 3, 5, 0, 2, "Wooden seed flats", "Pine", 0, 2014, 2, 2, "", "40 x 30 cm", "Grandad's old flats."},
    {18, 6, 4, 2, 21, 1, "Cobalt glazed pot, 40 cm", "Cobalt blue", 55.00, 2019, 6, 15, "Y", "40 cm across", ""},
    {19, 6, 4, 1, 25, 2, "Celadon bowls, 25 cm", "Celadon green", 39.98, 2020, 7, 3, "N", "25 cm across, shallow", "For succulents."},
    {20, 6, 4, 4, 0, 1, "Oxblood jar", "Oxblood red", 0, 2022, 12, 25, "Y", "50 cm tall", "Christmas present from Tom."},
    {21, 7, 6, 2, 22, 1, "Stone sink trough", "Cotswold buff", 95.00, 2017, 4, 22, "Y", "60 x 40 x 20 cm", "Alpine trough by the steps."},
    {22, 7, 7, 3, 0, 2, "Fibreglass lead-look trough", "Lead grey", 120.00, 2021, 10, 9, "Y", "80 x 30 x 30 cm", ""},
    {23, 8, 2, 1, 25, 3, "Tomato grow bags", "Green", 10.50, 2024, 4, 13, "N", "Standard grow bag", "Two plants per bag."},
    {24, 9, 2, 3, 23, 8, "40-cell module trays", "Black", 15.92, 2023, 2, 11, "N", "40 cells", ""},
    {25, 1, 1, 1, 25, 12, "Terracotta pans, 12 cm", "Natural", 18.00, 2019, 3, 16, "N", "12 cm, half depth", "For bulbs and alpines."},
    {26, 1, 2, 1, 25, 20, "Plastic pots, 2 litre", "Black", 8.00, 2023, 4, 1, "N", "17 cm", ""},
    {27, 1, 1, 2, 22, 1, "Bell pot, 35 cm", "Natural", 42.00, 2020, 5, 30, "Y", "35 cm", ""},
    {28, 6, 4, 2, 22, 1, "Speckled glazed pot, 30 cm", "Speckled cream", 29.50, 2023, 6, 17, "N", "30 cm", ""},
    {29, 2, 7, 3, 0, 2, "Fibreglass window box, balcony", "Anthracite", 49.90, 2022, 8, 20, "Y", "70 x 20 cm", ""},
    {30, 3, 3, 5, 0, 1, "Asparagus bed", "Oak", 60.00, 2016, 3, 12, "Y", "2 x 1 m", "Crowns planted 2016."},
    {31, 4, 5, 3, 0, 1, "Hay-rack planter", "Black", 22.00, 2021, 4, 30, "N", "60 cm", ""},
    {32, 7, 3, 5, 0, 1, "Herb trough, back door", "Painted sage", 0, 2019, 5, 18, "", "100 x 25 cm", ""},
    {33, 1, 1, 0, 0, 3, "Seconds pots, assorted", "Natural", 6.00, 0, 0, 0, "", "Assorted", "Origin forgotten."},
    {34, 8, 9, 3, 23, 2, "Potato planting bags", "Brown", 7.98, 2024, 2, 24, "N", "40 litre", ""},
    {35, 6, 4, 2, 21, 1, "Large glazed urn", "Midnight blue", 149.00, 2024, 5, 4, "Y", "60 cm tall", "Centre of the patio."},
    {36, 5, 2, 1, 25, 4, "Root trainers", "Black", 13.60, 2022, 1, 15, "N", "32 cells", "For sweet peas."}};

// The cd must equal the place in kGenera counted from 1, because fillDemoTables takes the genus of
// a plant as kGenera[genus - 1] without searching. A gap, or an entry put in the middle, would
// give plants the wrong genus name.
struct Genus { int cd; const char* genus; const char* hybridg; };
const std::vector<Genus> kGenera = {
    {1, "Lavandula", ""}, {2, "Rosa", ""},       {3, "Acer", ""},    {4, "Buxus", ""},
    {5, "Solanum", ""},   {6, "Fuchsia", ""},    {7, "Petunia", ""}, {8, "Heucherella", "\xD7"},
    {9, "Hosta", ""},     {10, "Thymus", ""},    {11, "Ocimum", ""}, {12, "Sempervivum", ""},
    {13, "Citrus", ""},   {14, "Lathyrus", ""},  {15, "Lilium", ""}, {16, "Asparagus", ""}};

// Species codes start again at 1 within each genus, so a species is known by genus and cd
// together: {1, 1} is angustifolia and {3, 1} is palmatum.
struct Species { int genus, cd; const char* species; const char* hybridsp; };
// Genera 2, 6, 8 and 9 have no species here, and their plants in kPlants carry species 0. A plant
// given a species code that is not in this list would be written with an empty species name.
const std::vector<Species> kSpecies = {
    {1, 1, "angustifolia", ""}, {1, 2, "intermedia", "\xD7"}, {1, 3, "stoechas", ""},
    {3, 1, "palmatum", ""},     {4, 1, "sempervirens", ""},    {5, 1, "lycopersicum", ""},
    {7, 1, "hybrida", "\xD7"},  {10, 1, "vulgaris", ""},       {11, 1, "basilicum", ""},
    {12, 1, "tectorum", ""},    {13, 1, "limon", "\xD7"},      {14, 1, "odoratus", ""},
    {15, 1, "regale", ""},      {16, 1, "officinalis", ""}};

struct Plant {
  // genus and species are codes of kGenera and kSpecies; 0 means none. Genus 0 is allowed, as for
  // plant 20, which has a common name alone.
  int no, genus, species;
  // Where set, one of the codes fillDemoTables writes to `ssptypes`: "S" for plant 3, "V" for
  // plant 6. A new code needs a row there too.
  const char* sspcode;
  const char* subspecies;
  const char* cultivar;
  const char* comname;
  const char* colour;
  bool agm;
};
const std::vector<Plant> kPlants = {
    {1, 1, 1, "", "", "Hidcote", "English lavender", "Deep violet", true},
    {2, 1, 2, "", "", "Grosso", "Lavandin", "Violet blue", false},
    {3, 1, 3, "S", "pedunculata", "", "French lavender", "Purple with pale bracts", false},
    {4, 2, 0, "", "", "Gertrude Jekyll", "Rose", "Rich pink", true},
    {5, 3, 1, "", "", "Bloodgood", "Japanese maple", "Deep red-purple leaves", true},
    {6, 3, 1, "V", "dissectum", "Garnet", "Cut-leaf Japanese maple", "Red leaves", true},
    {7, 4, 1, "", "", "", "Box", "", false},
    {8, 5, 1, "", "", "Sungold", "Tomato", "Orange fruit", true},
    {9, 6, 0, "", "", "Tom Thumb", "Fuchsia", "Red and mauve", true},
    {10, 7, 1, "", "", "Frenzy Blue", "Petunia", "Mid blue", false},
    {11, 8, 0, "", "", "Sweet Tea", "Foamy bells", "Cinnamon leaves", false},
    {12, 9, 0, "", "", "June", "Plantain lily", "Gold and blue-green leaves", true},
    {13, 10, 1, "", "", "", "Common thyme", "Pale mauve", false},
    {14, 11, 1, "", "", "Genovese", "Sweet basil", "", false},
    {15, 12, 1, "", "", "", "Houseleek", "Green, red tips", true},
    {16, 13, 1, "", "", "Meyer", "Meyer lemon", "", false},
    {17, 14, 1, "", "", "Matucana", "Sweet pea", "Maroon and violet", false},
    {18, 15, 1, "", "", "", "Regal lily", "White", true},
    {19, 16, 1, "", "", "Gijnlim", "Asparagus", "", false},
    {20, 0, 0, "", "", "", "Mixed salad leaves", "", false}};

// A garden area of the main gardener: the rows are written with grno 1, and cd serves as the
// sorting number `seq` as well. The area of a specimen refers to this list and not to kOwnedAreas.
struct Area { int cd; const char* desc; };
const std::vector<Area> kAreas = {{1, "Patio"},       {2, "Greenhouse"},   {3, "Vegetable plot"},
                                  {4, "Front steps"}, {5, "Cold frame"},   {6, "Kitchen windowsill"},
                                  {7, "Porch"}};

// The no counts within one plant, so a specimen is known by plant and no together: plant 7 has
// specimens 1 and 2. kEvents refers to specimens by that pair.
struct Specimen { int plant, no, area; const char* desc; const char* ref; bool perished; };
// The perished flag agrees with kEvents: a perished specimen has no stay left open, and each of
// the others has exactly one open stay, the container it is in now. Keep the two in step when a
// specimen is added or changed.
const std::vector<Specimen> kSpecimens = {
    {1, 1, 1, "Hidcote by the bench", "LAV-01", false},
    {1, 2, 1, "Hidcote cutting", "LAV-02", false},
    {2, 1, 3, "Grosso for drying", "LAV-03", false},
    {3, 1, 1, "French lavender", "LAV-04", true},
    {4, 1, 1, "Gertrude in the urn", "ROS-01", false},
    {5, 1, 1, "Bloodgood", "ACE-01", false},
    {6, 1, 4, "Garnet by the door", "ACE-02", false},
    {7, 1, 4, "Box ball, left", "BUX-01", false},
    {7, 2, 4, "Box ball, right", "BUX-02", false},
    {8, 1, 2, "Sungold 2024", "TOM-01", true},
    {8, 2, 2, "Sungold 2024 second", "TOM-02", true},
    {9, 1, 7, "Tom Thumb", "FUC-01", false},
    {10, 1, 7, "Petunias, porch basket", "PET-01", true},
    {11, 1, 1, "Heucherella", "HEU-01", false},
    {12, 1, 1, "Hosta June", "HOS-01", false},
    {13, 1, 6, "Thyme, kitchen", "THY-01", false},
    {14, 1, 6, "Basil 2024", "BAS-01", true},
    {15, 1, 4, "Houseleeks", "SEM-01", false},
    {16, 1, 2, "Meyer lemon", "CIT-01", false},
    {17, 1, 5, "Sweet peas 2024", "LAT-01", true},
    {18, 1, 1, "Regal lilies", "LIL-01", false},
    {19, 1, 3, "Asparagus crowns", "ASP-01", false},
    {20, 1, 3, "Salad leaves", "SAL-01", false}};

// One stay of a specimen in a container. potno tells apart the pots of one potcd, and fillno one
// filling of the same pot from the next: pot 21, number 1 held specimen 1 of plant 7 as fill 1
// until 1 October 2019 and specimen 1 of plant 15 as fill 2 from the day after. Specimens planted
// together share a fill, as both tomatoes do in pot 23.
struct Event {
  int plant, specimen, potcd, potno, fillno;
  int inY, inM, inD;
  int outY, outM, outD;  // 0 = still in the container
};
// A specimen moved straight on has the same day as out date and as the next in date: specimen 1 of
// plant 8 leaves pot 15 on 25 March 2024 and enters pot 26 that day. The list runs by plant, not
// by date, and the event numbers follow its order, so an entry put in the middle renumbers those
// after it.
const std::vector<Event> kEvents = {
    {1, 1, 2, 1, 1, 2018, 5, 6, 2021, 4, 17},  {1, 1, 9, 1, 1, 2021, 4, 17, 0, 0, 0},
    {1, 2, 3, 1, 1, 2022, 8, 20, 2023, 4, 2},  {1, 2, 2, 2, 1, 2023, 4, 2, 0, 0, 0},
    {2, 1, 9, 2, 1, 2019, 4, 27, 0, 0, 0},     {3, 1, 19, 1, 1, 2020, 7, 5, 2022, 2, 10},
    {4, 1, 35, 1, 1, 2024, 5, 5, 0, 0, 0},     {5, 1, 18, 1, 1, 2019, 6, 16, 0, 0, 0},
    {6, 1, 27, 1, 1, 2020, 6, 1, 0, 0, 0},     {7, 1, 21, 1, 1, 2017, 4, 23, 2019, 10, 1},
    {7, 1, 22, 1, 1, 2021, 10, 10, 0, 0, 0},   {7, 2, 22, 2, 1, 2021, 10, 10, 0, 0, 0},
    {8, 1, 15, 1, 1, 2024, 2, 20, 2024, 3, 25}, {8, 1, 26, 1, 1, 2024, 3, 25, 2024, 4, 20},
    {8, 1, 23, 1, 1, 2024, 4, 20, 2024, 10, 12}, {8, 2, 23, 1, 1, 2024, 4, 20, 2024, 10, 12},
    {9, 1, 12, 1, 1, 2019, 5, 12, 0, 0, 0},    {10, 1, 14, 1, 1, 2024, 5, 8, 2024, 10, 3},
    {11, 1, 28, 1, 1, 2023, 6, 18, 0, 0, 0},   {12, 1, 20, 1, 1, 2023, 3, 11, 0, 0, 0},
    {13, 1, 6, 1, 1, 2016, 6, 2, 2022, 5, 1},  {13, 1, 32, 1, 2, 2022, 5, 1, 0, 0, 0},
    {14, 1, 6, 2, 1, 2024, 5, 20, 2024, 9, 30}, {15, 1, 21, 1, 2, 2019, 10, 2, 0, 0, 0},
    {16, 1, 5, 1, 1, 2021, 4, 11, 0, 0, 0},    {17, 1, 36, 1, 1, 2024, 1, 20, 2024, 3, 30},
    {17, 1, 1, 1, 1, 2024, 3, 30, 2024, 9, 1}, {18, 1, 1, 2, 1, 2023, 11, 4, 0, 0, 0},
    {19, 1, 30, 1, 1, 2016, 3, 20, 0, 0, 0},   {20, 1, 11, 1, 1, 2024, 4, 6, 0, 0, 0},
    {20, 1, 16, 1, 1, 2024, 3, 2, 2024, 4, 6}};

// Only the year decides: year 0 gives the default Date, which stands for an unknown buy date or a
// stay not yet ended, and month and day are then ignored.
Date ymd(int y, int m, int d) { return y ? Date::fromYmd(y, m, d) : Date(); }

// Opens one table, adds the rows and closes it again before the next one is opened. The table file
// must already be there, which is why both create functions call createMissingTables first. Rows
// already in the table are not looked for, so filling a folder twice would add everything twice.
void append(xbase::Session& s, const std::string& dir, const char* table, const std::vector<Row>& rows) {
  xbase::WorkArea& area = s.use(schema::tablePath(dir, table));
  for (const Row& row : rows) area.append(row);
  s.close(area.alias());
}

// The rows a database folder needs before any data: the garden's configuration,
// the file log that dates the folder as version 6, the parameters and the photo types.
void fillSettingsTables(xbase::Session& s, const std::string& dir, const std::string& gardenName) {
  std::vector<Row> rows;
  // Writes the collected rows and empties the list. Without the clear, the photo types added by
  // push_back below would follow the rows of the table before.
  auto put = [&](const char* table) {
    append(s, dir, table, rows);
    rows.clear();
  };
  // One row holds the whole configuration; the garden name is the one value that differs between
  // the demo and a new, empty database.
  rows = {{{"opmode", "GARDEN"}, {"main", true}, {"gardenname", gardenName},
           {"logpots", true}, {"picdupwarn", true}, {"showagm", true}, {"showdiv", true},
           {"showpbr", true}, {"showsymbol", true}, {"tradebit1", " "}, {"uomsystem", "M"},
           {"hemisphere", "N"}}};
  put("grconfig");
  // The file log and the tables that date this folder as a version 6 database.
  rows = {{{"dbfname", "DBFLOG"}, {"tagname", "6"}, {"v3dbfname", "DBFLOG"}, {"ugskip", false},
           {"logdate", Date::fromYmd(2024, 1, 1)}}};
  put("dbflog");
  rows = {{{"sysissue", ""}}};
  put("parametr");
  // Each type is turned into a std::string before it is compared, since == on two char pointers
  // would compare addresses and not text. JPG alone becomes the main type; MP4, AVI and MOV are
  // marked as video.
  for (const char* type : {"JPG", "JPEG", "PNG", "GIF", "TIF", "MP4", "AVI", "MOV"})
    rows.push_back({{"phototyp", type},
                    {"maintyp", std::string(type) == "JPG"},
                    {"videotype", std::string(type) == "MP4" || std::string(type) == "AVI" ||
                                      std::string(type) == "MOV"}});
  put("phototyp");
}

}  // namespace

// Fills tables that already exist and are empty. Rows are gathered in `rows` and written table by
// table through `put`, all in one session. The picture files must lie in the folder `photos` below
// dir, as that is the path stored for them.
void fillDemoTables(const std::string& dir, const std::vector<DemoPicture>& givenPictures,
                    const platform::DriveMap& map) {
  const std::optional<std::string> folderText = platform::toWindows(map, dir + "/photos", /*asFolder=*/true);
  // When the drive map has no Windows path for the photo folder, the pictures are left out
  // altogether. The pots and the `paths` row both go by this list, so no pot can point to a path
  // record that was not written.
  const std::vector<DemoPicture> pictures = folderText ? givenPictures : std::vector<DemoPicture>{};
  xbase::Session s;
  std::vector<Row> rows;
  auto put = [&](const char* table) {
    append(s, dir, table, rows);
    rows.clear();
  };
  for (const auto& [no, de] : kTypes) rows.push_back({{"potTypeNo", no}, {"potTypeDe", de}});
  put("potTypes");
  for (const auto& [cd, name] : kMaterials) rows.push_back({{"matlcd", cd}, {"material", name}});
  put("material");
  for (const auto& [cd, name] : kOrigins) rows.push_back({{"origincd", cd}, {"origin", name}});
  put("potorigs");
  // The flags follow from the profile number, so kPeople has no members for them; the country is
  // the same for each profile.
  for (const Person& p : kPeople)
    rows.push_back({{"grno", p.grno}, {"profilecd", p.code}, {"firstname", p.first},
                    {"surname", p.surname}, {"addr1", p.addr1}, {"addr2", p.addr2},
                    {"addr3", p.addr3}, {"postcode", p.postcode}, {"country", "United Kingdom"},
                    {"phone", p.phone}, {"faxno", p.fax}, {"email", p.email}, {"webaddr", p.web},
                    {"website", p.notes},
                    {"maingr", p.grno == 1}, {"sysitem", p.grno == 3},
                    {"springdate", p.grno == 1 ? Date::fromYmd(2000, 3, 20) : Date()}});
  put("gardener");
  for (const Pot& p : kPots) {
    rows.push_back({{"potcd", p.potcd}, {"potTypeNo", p.type}, {"potde", p.desc},
                    {"potsize", p.size}, {"cost", p.cost}, {"buydt", ymd(p.year, p.month, p.day)},
                    {"notes", p.notes}, {"qty", p.qty}, {"frostproof", p.frost},
                    {"origincd", p.origin}, {"suppliercd", p.supplier}, {"colour", p.colour},
                    {"matlcd", p.matl}});
    // Pots without a picture get none of the three picture fields. The list should name a pot at
    // most once, as a second picture would add the same fields to this row again.
    for (const DemoPicture& pic : pictures)
      if (pic.potcd == p.potcd) {
        // Must stay the pathcd of the one row written to `paths` below.
        rows.back().push_back({"picpathcd", 1});
        rows.back().push_back({"picfname", pic.fileName});
        rows.back().push_back({"picftype", pic.fileType});
      }
  }
  put("pots");
  // The folder of the demo pictures, ending in a separator as stored folders do.
  if (!pictures.empty()) {
    // folderText has a value here, because pictures is left empty whenever it has none.
    rows = {{{"pathcd", 1}, {"picpath", *folderText}, {"pathP", true}, {"pathD", false},
             {"mainpathP", true}, {"mainpathD", false}}};
    put("paths");
  }
  for (const Genus& g : kGenera)
    rows.push_back({{"genuscd", g.cd}, {"genus", g.genus}, {"hybridg", g.hybridg}});
  put("gendata");
  for (const Species& sp : kSpecies)
    rows.push_back({{"genuscd", sp.genus}, {"speciescd", sp.cd}, {"species", sp.species},
                    {"hybridsp", sp.hybridsp}});
  put("specdata");
  // The kinds of name below the species that the sspcode of a plant refers to. The first three
  // count as part of the name and take a dot after the word, such as "subsp" and "var"; the trade
  // designation and the group do neither.
  rows = {{{"sspcode", "S"}, {"ssptype", "subsp"}, {"partofname", true}, {"addadot", true}},
          {{"sspcode", "V"}, {"ssptype", "var"}, {"partofname", true}, {"addadot", true}},
          {{"sspcode", "F"}, {"ssptype", "f"}, {"partofname", true}, {"addadot", true}},
          {{"sspcode", "T"}, {"ssptype", "Trade designation"}, {"partofname", false}, {"addadot", false}},
          {{"sspcode", "G"}, {"ssptype", "Group"}, {"partofname", false}, {"addadot", false}}};
  put("ssptypes");
  for (const Plant& p : kPlants) {
    // Genus 10 reads kGenera[9], Thymus. Genus 0 must not reach the index, where it would become
    // -1, so it gives a null pointer and an empty genus name in the row.
    const Genus* g = p.genus ? &kGenera[p.genus - 1] : nullptr;
    std::string species;
    // Genus and code must both match, since the code alone is not unique: for plant 5, genus 3
    // with species 1 finds palmatum. With species 0 nothing matches and the name stays empty.
    for (const Species& sp : kSpecies)
      if (sp.genus == p.genus && sp.cd == p.species) species = sp.species;
    // A plant row carries the names of genus and species beside their codes. Taking the names from
    // kGenera and kSpecies keeps them equal to those in `gendata` and `specdata`.
    rows.push_back({{"plantno", p.no}, {"genuscd", p.genus}, {"speciescd", p.species},
                    {"genus", g ? g->genus : ""}, {"species", species}, {"sspcode", p.sspcode},
                    {"subspecies", p.subspecies}, {"cultivar", p.cultivar},
                    {"comname", p.comname}, {"colour", p.colour}, {"agm", p.agm}});
  }
  put("plants");
  for (const Area& a : kAreas)
    rows.push_back({{"grno", 1}, {"gnareacd", a.cd}, {"areadesc", a.desc}, {"seq", a.cd}});
  // These areas join those of the main gardener in `rows`, and one put writes both lists to
  // `gnareas`.
  for (const OwnedArea& a : kOwnedAreas)
    rows.push_back({{"grno", a.grno}, {"gnareacd", a.cd}, {"areadesc", a.desc}, {"seq", a.cd}});
  put("gnareas");
  for (const GardenPlant& g : kGardenPlants)
    rows.push_back({{"grno", g.grno}, {"gnareacd", g.area}, {"plantno", g.plantno}, {"qty", g.qty}});
  put("gardens");
  for (const CatalogEntry& c : kCatalog)
    rows.push_back({{"suppno", c.suppno}, {"plantno", c.plantno}, {"catref", c.ref}, {"price", c.price}});
  put("catalogs");
  // The owner is fixed as 1, so the area code of each specimen is looked up among the areas of the
  // main gardener.
  for (const Specimen& sp : kSpecimens)
    rows.push_back({{"plantno", sp.plant}, {"specimenno", sp.no}, {"specimende", sp.desc},
                    {"gardref", sp.ref}, {"grno", 1}, {"gnareacd", sp.area},
                    {"perished", sp.perished}});
  put("specimen");
  // Raised before use, so the first event gets number 1.
  int eventno = 0;
  // The wording hangs on the out date alone: a stay that has ended reads "Potted on", even the
  // last one of a perished specimen, and an open stay reads "Planted".
  for (const Event& e : kEvents)
    rows.push_back({{"eventno", ++eventno}, {"plantno", e.plant}, {"specimenno", e.specimen},
                    {"eventdt", ymd(e.inY, e.inM, e.inD)}, {"outdate", ymd(e.outY, e.outM, e.outD)},
                    {"potcd", e.potcd}, {"potno", e.potno}, {"fillno", e.fillno},
                    {"multiNo", 0}, {"eventde", e.outY ? "Potted on" : "Planted"}});
  put("spevents");
  fillSettingsTables(s, dir, "Rose Cottage");
}

// Makes the tables and then adds just the settings rows, with no garden data. The folder should
// hold no database yet, because the settings would be added to tables already filled;
// settleDatabaseFolder calls this for an empty folder only.
void createEmptyDatabase(const std::string& dir) {
  schema::createMissingTables(dir, schema::Folder::Database);
  xbase::Session s;
  fillSettingsTables(s, dir, "");
}

// Returns false and changes nothing when something of that name already exists, so a user's own
// folder is not filled with demo rows. True means the demo was made.
bool createDemoDatabase(const std::string& dir, const platform::DriveMap& map) {
  std::error_code ec;
  // With the error code passed in, exists does not throw. A path that cannot be examined counts as
  // not existing, and the work goes on to creating the tables.
  if (std::filesystem::exists(dir, ec)) return false;
  schema::createMissingTables(dir, schema::Folder::Database);
  // The pictures are written before the tables are filled, since the rows need their file names
  // and types. The folder given here must be the same `photos` folder that fillDemoTables turns
  // into a Windows path.
  fillDemoTables(dir, writeDemoPictures(dir + "/photos"), map);
  return true;
}

}  // namespace host
