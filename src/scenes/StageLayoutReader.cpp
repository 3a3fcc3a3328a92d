#include "scenes/StageLayoutReader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/Assets.h"
#include "scenes/StageLayoutError.h"

namespace game {
namespace {

using nlohmann::json;

// One value of the document with its path, so every complaint names the field.
class Field {
 public:
  Field(const json& value, std::string path, const std::string& file)
      : value_(value), path_(std::move(path)), file_(file) {}

  [[noreturn]] void Fail(const std::string& problem) const {
    throw StageLayoutError(file_, path_, problem);
  }

  const std::string& Path() const { return path_; }
  bool Has(const char* key) const { return value_.contains(key); }

  Field operator[](const char* key) const {
    auto it = value_.find(key);
    if (it == value_.end()) {
      throw StageLayoutError(file_, Join(key), "missing");
    }
    return Field(*it, Join(key), file_);
  }
  Field At(size_t index) const {
    return Field(value_[index], fmt::format("{}[{}]", path_, index), file_);
  }

  // Keys the reader does not know are refused: a misspelt anchor would silently vanish.
  const Field& Object(std::initializer_list<const char*> known) const {
    if (!value_.is_object()) Fail("expected an object");
    std::set<std::string_view> names(known.begin(), known.end());
    for (auto it = value_.begin(); it != value_.end(); ++it) {
      if (!names.count(it.key())) throw StageLayoutError(file_, Join(it.key()), "unknown field");
    }
    return *this;
  }

  size_t Size() const {
    if (!value_.is_array()) Fail("expected a list");
    return value_.size();
  }

  int Int() const {
    if (!value_.is_number_integer()) Fail("expected a whole number");
    // A number the library holds but an int does not would be cut to another value.
    const bool fits = value_.is_number_unsigned()
                          ? value_.get<uint64_t>() <= uint64_t{std::numeric_limits<int>::max()}
                          : value_.get<int64_t>() >= std::numeric_limits<int>::min() &&
                                value_.get<int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) Fail("a whole number out of range");
    return value_.get<int>();
  }
  float Float() const {
    if (!value_.is_number()) Fail("expected a number");
    const double d = value_.get<double>();
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) Fail("a number out of range");
    return static_cast<float>(d);
  }
  bool Bool() const {
    if (!value_.is_boolean()) Fail("expected true or false");
    return value_.get<bool>();
  }
  std::string String() const {
    if (!value_.is_string() || value_.get_ref<const std::string&>().empty()) {
      Fail("expected a name");
    }
    return value_.get<std::string>();
  }
  engine::Vector2 Point() const {
    if (!value_.is_array() || value_.size() != 2 || !value_[0].is_number() ||
        !value_[1].is_number()) {
      Fail("expected [x, y]");
    }
    return {At(0).Float(), At(1).Float()};
  }
  engine::Vector2 Size2() const {
    engine::Vector2 s = Point();
    if (s.x < 0 || s.y < 0) Fail("a size cannot be negative");
    return s;
  }
  engine::Vector2Int Cell() const {
    if (!value_.is_array() || value_.size() != 2 || !value_[0].is_number_integer() ||
        !value_[1].is_number_integer()) {
      Fail("expected [column, row]");
    }
    return {At(0).Int(), At(1).Int()};
  }

  template <typename T, typename F>
  std::vector<T> List(F&& read) const {
    std::vector<T> out;
    const size_t n = Size();
    for (size_t i = 0; i < n; ++i) out.push_back(read(At(i)));
    return out;
  }
  template <typename T, typename F>
  std::vector<T> OptionalList(const char* key, F&& read) const {
    if (!Has(key)) return {};
    return (*this)[key].template List<T>(std::forward<F>(read));
  }

 private:
  std::string Join(std::string_view key) const {
    return path_.empty() ? std::string(key) : fmt::format("{}.{}", path_, key);
  }

  const json& value_;
  std::string path_;
  const std::string& file_;
};

// Follows the parser through the document, so that a value the library refuses while
// reading is named by its field like any other fault.
class ParsePosition {
 public:
  bool operator()(int /*depth*/, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        levels_.push_back({false, {}, 0});
        break;
      case json::parse_event_t::array_start:
        levels_.push_back({true, {}, 0});
        break;
      case json::parse_event_t::key:
        levels_.back().key = parsed.get<std::string>();
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        levels_.pop_back();
        ValueDone();
        break;
      case json::parse_event_t::value:
        ValueDone();
        break;
    }
    return true;
  }

  // The field being read, e.g. "tables[0].position[1]".
  std::string Path() const {
    std::string path;
    for (const Level& l : levels_) {
      if (l.list) {
        path += fmt::format("[{}]", l.done);
      } else if (!l.key.empty()) {
        path += (path.empty() ? "" : ".") + l.key;
      }
    }
    return path;
  }

 private:
  struct Level {
    bool list;
    std::string key;
    size_t done;  // a list's elements read so far: the index of the one being read
  };
  void ValueDone() {
    if (!levels_.empty()) ++levels_.back().done;
  }
  std::vector<Level> levels_;
};

// The library's message without its "[json.exception.…]" prefix.
std::string LibraryProblem(const json::exception& e) {
  std::string_view what = e.what();
  if (size_t close = what.find("] "); what.rfind("[json.", 0) == 0 && close != what.npos) {
    what.remove_prefix(close + 2);
  }
  return std::string(what);
}

StageLayout::Piece ReadPiece(const Field& f) {
  f.Object({"position", "size", "shown"});
  StageLayout::Piece p;
  p.position = f["position"].Point();
  p.size = f["size"].Size2();
  if (f.Has("shown")) p.shown = f["shown"].Bool();
  return p;
}

StageLayout::Spot ReadSpot(const Field& f) {
  f.Object({"position", "active"});
  StageLayout::Spot s;
  s.position = f["position"].Point();
  if (f.Has("active")) s.active = f["active"].Bool();
  return s;
}

engine::Vector2 ReadPoint(const Field& f) {
  return f.Point();
}

// Staff, guests and cooks walk to these, so each must lie on the walk grid.
void CheckOnGrid(const StageLayout& layout, const Field& f, engine::Vector2 world) {
  if (!layout.OnGrid(world)) {
    f.Fail(fmt::format("({}, {}) lies outside the grid", world.x, world.y));
  }
}

void ReadTables(StageLayout& layout, const Field& root) {
  if (!root.Has("tables")) return;
  Field tables = root["tables"];
  for (size_t i = 0; i < tables.Size(); ++i) {
    Field f = tables.At(i);
    f.Object({"position", "active", "imgs", "chairs", "tips", "orders", "directions", "blocker"});
    StageLayout::TableLayout t;
    t.position = f["position"].Point();
    if (f.Has("active")) t.active = f["active"].Bool();
    t.imgs = f.OptionalList<StageLayout::Piece>("imgs", ReadPiece);
    t.chairs = f["chairs"].List<StageLayout::Spot>(ReadSpot);
    t.tips = f.OptionalList<engine::Vector2>("tips", ReadPoint);
    t.orders = f.OptionalList<engine::Vector2>("orders", ReadPoint);
    t.directions = f.OptionalList<engine::Vector2>("directions", ReadPoint);
    if (f.Has("blocker")) t.blocker = f["blocker"].Size2();
    if (t.chairs.empty()) f["chairs"].Fail("a table needs at least one seat");
    // A seat without an order anchor leaves its server nowhere to stand.
    if (t.orders.empty()) f["orders"].Fail("a table with seats needs an order anchor");
    for (size_t k = 0; k < t.chairs.size(); ++k) {
      CheckOnGrid(layout, f["chairs"].At(k)["position"], t.position + t.chairs[k].position);
    }
    for (size_t k = 0; k < t.orders.size(); ++k) {
      CheckOnGrid(layout, f["orders"].At(k), t.position + t.orders[k]);
    }
    layout.tables.push_back(std::move(t));
  }
}

void ReadDriveCounter(StageLayout& layout, const Field& root) {
  if (!root.Has("driveCounter")) return;
  Field f = root["driveCounter"];
  f.Object({"position", "imgs", "order", "driveOrder", "dispenseOrder", "tip", "pickup"});
  StageLayout::DriveCounterLayout d;
  d.position = f["position"].Point();
  d.imgs = f.OptionalList<StageLayout::Piece>("imgs", ReadPiece);
  const std::pair<const char*, engine::Vector2*> anchors[] = {{"order", &d.order},
                                                              {"driveOrder", &d.driveOrder},
                                                              {"dispenseOrder", &d.dispenseOrder},
                                                              {"tip", &d.tip},
                                                              {"pickup", &d.pickup}};
  for (auto [key, slot] : anchors) {
    *slot = f[key].Point();
    if (std::string_view(key) != "tip") CheckOnGrid(layout, f[key], d.position + *slot);
  }
  layout.driveCounter = d;
}

void ReadKitchens(StageLayout& layout, const Field& root) {
  if (!root.Has("kitchens")) return;
  Field kitchens = root["kitchens"];
  for (size_t i = 0; i < kitchens.Size(); ++i) {
    Field f = kitchens.At(i);
    f.Object({"position", "imgs", "pickups", "plates", "expeditions"});
    StageLayout::KitchenLayout k;
    k.position = f["position"].Point();
    k.imgs = f.OptionalList<StageLayout::Piece>("imgs", ReadPiece);
    k.pickups = f["pickups"].List<StageLayout::Spot>(ReadSpot);
    k.plates = f["plates"].List<engine::Vector2>(ReadPoint);
    k.expeditions = f["expeditions"].List<engine::Vector2>(ReadPoint);
    if (k.plates.empty()) f["plates"].Fail("a counter needs at least one plate");
    bool anyPickup = false;
    for (size_t n = 0; n < k.pickups.size(); ++n) {
      anyPickup = anyPickup || k.pickups[n].active;
      CheckOnGrid(layout, f["pickups"].At(n)["position"], k.position + k.pickups[n].position);
    }
    if (!anyPickup) f["pickups"].Fail("a counter needs a pickup point in use");
    if (k.expeditions.empty()) f["expeditions"].Fail("a counter needs an expedition point");
    for (size_t n = 0; n < k.expeditions.size(); ++n) {
      CheckOnGrid(layout, f["expeditions"].At(n), k.position + k.expeditions[n]);
    }
    layout.kitchens.push_back(std::move(k));
  }
}

void ReadStations(StageLayout& layout, const Field& root) {
  Field stations = root["stations"];
  std::set<int> dishes;
  for (size_t i = 0; i < stations.Size(); ++i) {
    Field f = stations.At(i);
    f.Object({"foodNum", "position", "benches", "furniture"});
    StageLayout::StationLayout s;
    s.foodNum = f["foodNum"].Int();
    if (!dishes.insert(s.foodNum).second) f["foodNum"].Fail("a second station for this dish");
    s.position = f["position"].Point();
    Field benches = f["benches"];
    for (size_t b = 0; b < benches.Size(); ++b) {
      Field bf = benches.At(b);
      bf.Object({"position", "stand"});
      StageLayout::BenchLayout bench{bf["position"].Point(), bf["stand"].Point()};
      CheckOnGrid(layout, bf["stand"], s.position + bench.position + bench.stand);
      s.benches.push_back(bench);
    }
    if (s.benches.empty()) benches.Fail("a station needs at least one bench slot");
    s.furniture = f.OptionalList<StageLayout::FurnitureLayout>("furniture", [](const Field& ff) {
      ff.Object({"name", "position"});
      return StageLayout::FurnitureLayout{ff["name"].String(), ff["position"].Point()};
    });
    layout.stations.push_back(std::move(s));
  }
  if (layout.stations.empty()) stations.Fail("a stage needs at least one menu station");
}

std::vector<engine::Vector2> ReadSlots(const StageLayout& layout, const Field& f) {
  std::vector<engine::Vector2> slots = f.List<engine::Vector2>(ReadPoint);
  for (size_t i = 0; i < slots.size(); ++i) CheckOnGrid(layout, f.At(i), slots[i]);
  return slots;
}

StageLayout ReadLayout(const json& doc, const std::string& file) {
  Field root(doc, "", file);
  root.Object({"location", "stage", "driveThrough", "grid", "walls", "guestStart", "guestExit",
               "tables", "driveCounter", "kitchens", "stations", "serverSlots", "chefSlots", "main",
               "camera"});

  StageLayout layout;
  layout.file = file;
  layout.location = root["location"].Int();
  layout.stage = root["stage"].Int();
  if (root.Has("driveThrough")) layout.driveThrough = root["driveThrough"].Bool();

  Field grid = root["grid"];
  grid.Object({"min", "max"});
  layout.gridMin = grid["min"].Cell();
  layout.gridMax = grid["max"].Cell();
  // The "Col" tiles end one short of the inclusive corner, so a grid needs two columns and
  // two rows at least.
  if (layout.gridMax.x <= layout.gridMin.x || layout.gridMax.y <= layout.gridMin.y) {
    grid["max"].Fail("must lie above and right of grid.min");
  }

  layout.walls = root.OptionalList<StageLayout::Wall>("walls", [](const Field& f) {
    f.Object({"position", "size"});
    return StageLayout::Wall{f["position"].Point(), f["size"].Size2()};
  });

  layout.guestStart = root["guestStart"].Point();
  CheckOnGrid(layout, root["guestStart"], layout.guestStart);
  layout.guestExit = root["guestExit"].Point();
  CheckOnGrid(layout, root["guestExit"], layout.guestExit);

  ReadTables(layout, root);
  ReadDriveCounter(layout, root);
  if (layout.driveThrough) {
    if (!layout.driveCounter) {
      throw StageLayoutError(file, "driveCounter", "missing on a drive-through stage");
    }
    if (!layout.tables.empty()) root["tables"].Fail("a drive-through stage has no tables");
  } else {
    if (layout.driveCounter) root["driveCounter"].Fail("only a drive-through stage has one");
    if (layout.tables.empty()) root["tables"].Fail("a stage needs at least one table");
  }
  ReadKitchens(layout, root);
  ReadStations(layout, root);
  layout.serverSlots = ReadSlots(layout, root["serverSlots"]);
  layout.chefSlots = ReadSlots(layout, root["chefSlots"]);
  if (root.Has("main")) {
    layout.mainSpot = root["main"].Point();
    CheckOnGrid(layout, root["main"], layout.mainSpot);
  }
  // Chefs cook for the kitchen plates; a floor with chef slots and no counter would strand
  // every kitchen dish.
  if (!layout.chefSlots.empty() && layout.kitchens.empty()) {
    root["kitchens"].Fail("chef slots need a kitchen counter");
  }

  if (root.Has("camera")) {
    Field cam = root["camera"];
    cam.Object({"size", "y", "clampMin", "clampMax", "fixedPosY", "orthoSize"});
    StageLayout::CameraLayout& c = layout.camera;
    const std::pair<const char*, float*> values[] = {
        {"size", &c.size},           {"y", &c.y},
        {"clampMin", &c.clampMin},   {"clampMax", &c.clampMax},
        {"fixedPosY", &c.fixedPosY}, {"orthoSize", &c.orthoSize}};
    for (auto [key, slot] : values) {
      if (cam.Has(key)) *slot = cam[key].Float();
    }
    if (c.size <= 0) cam["size"].Fail("must be above 0");
    if (c.clampMax < c.clampMin) cam["clampMax"].Fail("lies below clampMin");
  }
  return layout;
}

}  // namespace

std::string StageLayoutReader::AssetPath(int location, int stage) {
  return fmt::format("stages/Stage_{}_{}.json", location, stage);
}

StageLayout StageLayoutReader::Load(int location, int stage) {
  const std::string path = AssetPath(location, stage);
  StageLayout layout = LoadAsset(path);
  if (layout.location != location) {
    throw StageLayoutError(path, "location",
                           fmt::format("{} in a file for location {}", layout.location, location));
  }
  if (layout.stage != stage) {
    throw StageLayoutError(path, "stage",
                           fmt::format("{} in a file for stage {}", layout.stage, stage));
  }
  return layout;
}

StageLayout StageLayoutReader::LoadAsset(const std::string& assetPath) {
  std::optional<std::string> text = engine::Assets::LoadText(assetPath);
  if (!text) throw StageLayoutError(assetPath, "", "no such layout");
  return Parse(*text, assetPath);
}

StageLayout StageLayoutReader::Parse(std::string_view text, const std::string& file) {
  json doc;
  ParsePosition position;
  try {
    doc = json::parse(text, std::ref(position));
  } catch (const json::parse_error& e) {
    throw StageLayoutError(file, "", fmt::format("not valid JSON (byte {})", e.byte));
  } catch (const json::exception& e) {
    // The library refuses some values while it reads them (a number beyond a double).
    throw StageLayoutError(file, position.Path(), LibraryProblem(e));
  }
  try {
    return ReadLayout(doc, file);
  } catch (const json::exception& e) {
    // The reader checks every value before it takes it; this is the net behind it.
    throw StageLayoutError(file, "", LibraryProblem(e));
  }
}

}  // namespace game
