// The library's ordered object looks every new key up in a linear search, so an object of
// n keys costs n² comparisons while it is parsed: a save with 600 pets spent a quarter of
// its load there. This builder appends keys, and looks a key up (to treat a repeated key
// as the library does: first place, last value) through an index once an object has
// grown large.
//
// An open object's members wait in a list of their own and move into the object when it
// closes. The ordered object keeps its keys const, so it cannot move its members when it
// grows: it copies them, with everything they hold, which cost a large save another
// quarter of its parse.
#include "core/save/JsonBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace idle {

namespace {

using Json = nlohmann::ordered_json;
using Object = Json::object_t;

// Below this many keys a linear search is cheaper than an index.
constexpr std::size_t INDEX_FROM = 64;

class Builder {
 public:
  bool null() { return put(Json(nullptr)); }
  bool boolean(bool v) { return put(Json(v)); }
  bool number_integer(std::int64_t v) { return put(Json(v)); }
  bool number_unsigned(std::uint64_t v) { return put(Json(v)); }
  bool number_float(double v, const std::string&) { return put(Json(v)); }
  bool string(std::string& v) { return put(Json(std::move(v))); }
  bool binary(Json::binary_t& v) { return put(Json(Json::binary_t(std::move(v)))); }

  bool start_object(std::size_t) {
    open(Json::object());
    return true;
  }
  bool key(std::string& k) {
    Open& o = stack_.back();
    if (const std::size_t at = find(o, k); at < o.members.size()) {
      o.slot = at;  // a repeated key keeps its place; its last value wins
      return true;
    }
    if (o.index) o.index->emplace(k, o.members.size());
    o.slot = o.members.size();
    o.members.emplace_back(std::move(k), nullptr);
    return true;
  }
  bool end_object() {
    Open& o = stack_.back();
    Object& obj = o.node->get_ref<Object&>();
    obj.reserve(o.members.size());
    for (auto& [k, v] : o.members) obj.Object::Container::emplace_back(std::move(k), std::move(v));
    stack_.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open(Json::array());
    return true;
  }
  bool end_array() {
    stack_.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    failed_ = true;
    return false;
  }

  Json result() && {
    if (failed_) return Json(Json::value_t::discarded);
    return std::move(root_);
  }

 private:
  using Members = std::vector<std::pair<std::string, Json>>;
  struct Open {
    Json* node;
    Members members;       // an object's members while it is open
    std::size_t slot = 0;  // the member whose value comes next (after its key)
    std::unique_ptr<std::unordered_map<std::string, std::size_t>> index;
  };

  // The place of key k among o's members, or their count.
  static std::size_t find(Open& o, const std::string& k) {
    const Members& m = o.members;
    if (!o.index && m.size() >= INDEX_FROM) {
      o.index = std::make_unique<std::unordered_map<std::string, std::size_t>>();
      for (std::size_t i = 0; i < m.size(); ++i) o.index->emplace(m[i].first, i);
    }
    if (o.index) {
      const auto it = o.index->find(k);
      return it == o.index->end() ? m.size() : it->second;
    }
    for (std::size_t i = 0; i < m.size(); ++i)
      if (m[i].first == k) return i;
    return m.size();
  }

  // Stores a value where it belongs; the pointer stays valid while it is open, since a
  // container only grows again after its open child has closed.
  Json* place(Json&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Open& o = stack_.back();
    if (o.node->is_array()) {
      o.node->get_ref<Json::array_t&>().push_back(std::move(v));
      return &o.node->get_ref<Json::array_t&>().back();
    }
    Json& slot = o.members[o.slot].second;
    slot = std::move(v);
    return &slot;
  }
  bool put(Json&& v) {
    place(std::move(v));
    return true;
  }
  void open(Json&& container) { stack_.push_back({place(std::move(container)), {}, 0, nullptr}); }

  Json root_;
  std::vector<Open> stack_;
  bool failed_ = false;
};

}  // namespace

Json parse_ordered(std::string_view text) {
  Builder b;
  if (!Json::sax_parse(text.begin(), text.end(), &b)) return Json(Json::value_t::discarded);
  return std::move(b).result();
}

}  // namespace idle
