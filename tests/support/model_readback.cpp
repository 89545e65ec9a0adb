// The checker's model of the INI reader, asked as ini_readback asks the reader itself: for every
// query line
//
//   PATH SECTION-HEX KEY-HEX
//
// on standard input, what the model says a game reads from the story.ini that story2ini writes
// from the story.txt beside PATH: the value as hexadecimal bytes, "-" for an empty one, "missing"
// when the reader finds no such key, "unknown" when the model does not know the bytes (a UTF-8
// file's characters beyond ASCII), "unmodelled" for a file read as UTF-8 that is no valid UTF-8. The model is fed by the walk, as the checker feeds it.
//
// Usage: model_readback < QUERIES
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "check/walk/read_back.h"
#include "check/walk/walk.h"
#include "platform/io.h"

namespace {

using story2ini::check::ReaderModel;

std::string hex(const std::string& s) {
  static const char digits[] = "0123456789ABCDEF";
  std::string h;
  for (const char c : s) {
    const auto b = static_cast<unsigned char>(c);
    h += digits[b >> 4];
    h += digits[b & 15];
  }
  return h.empty() ? "-" : h;
}

std::string unhex(const std::string& h) {
  std::string s;
  if (h == "-") return s;
  for (std::size_t i = 0; i + 1 < h.size(); i += 2) {
    s += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  }
  return s;
}

// The whole story.txt beside `ini`, fed into a model that keeps every value.
std::unique_ptr<ReaderModel> model_of(const std::string& ini) {
  const std::size_t slash = ini.rfind('/');
  const std::string story = (slash == std::string::npos ? "" : ini.substr(0, slash + 1)) +
                            "story.txt";
  auto model = std::make_unique<ReaderModel>(true);
  auto walk = std::make_unique<story2ini::check::StoryWalk>();
  walk->scan_entries = false;
  if (!story2ini::check::open_walk(story2ini::system_io(), story.c_str(), *walk)) {
    std::fprintf(stderr, "cannot open %s\n", story.c_str());
    std::exit(2);
  }
  char scratch[story2ini::check::kWrittenMax];
  while (next_step(*walk) == story2ini::check::WalkStatus::step) {
    model->feed(story2ini::check::written_bytes(walk->step, scratch));
  }
  story2ini::check::close_walk(*walk);
  return model;
}

}  // namespace

int main() {
  std::map<std::string, std::unique_ptr<ReaderModel>> models;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    std::string file, section, key;
    fields >> file >> section >> key;
    auto& model = models[file];
    if (!model) model = model_of(file);
    const ReaderModel::Answer a = model->read_back(unhex(section), unhex(key));
    std::printf("%s\n", !a.modelled      ? "unmodelled"
                       : !a.found       ? "missing"
                       : !a.value_known ? "unknown"
                                        : hex(a.value).c_str());
  }
  return 0;
}
