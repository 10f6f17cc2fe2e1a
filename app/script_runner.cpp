/*
 * Reads a text script line by line, hands each line to the command named by its first word, and
 * supplies the commands that work a host's UI. A command fails by returning a non-empty text; Run
 * puts the line number and the command's name before it and stops there. The tap commands find a
 * node, ask the event system what a tap at its centre would hit, and send the tap only if it would
 * arrive. Input commands then step the host one frame, so the next command sees the effect. The UI
 * commands hold the host by reference, so it must outlive their use.
 */
#include "app/script_runner.h"

#include "engine/host.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace App {

void ScriptRunner::Register(std::string name, Command command) { commands_[std::move(name)] = std::move(command); }

// Run looks in this map first, so a name registered here hides the same name in commands_. In both
// maps, registering a name again replaces its earlier command.
void ScriptRunner::RegisterLine(std::string name, LineCommand command) {
  lineCommands_[std::move(name)] = std::move(command);
}

std::vector<std::string> ScriptRunner::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (in >> word) words.push_back(word);
  return words;
}

namespace {

// What follows the first word of the line and the one space or tab after it, without a line
// end's '\r'.
std::string RestOfLine(std::string_view line) {
  // getline removes only the '\n', so a script with Windows line ends still carries the '\r' here.
  if (line.ends_with('\r')) line.remove_suffix(1);
  const std::size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return {};
  const std::size_t end = line.find_first_of(" \t", start);
  if (end == std::string_view::npos) return {};
  // Exactly one separator is dropped: "type  ab" with two spaces gives " ab", and "type " gives an
  // empty text, since a substr that starts at the line's length is allowed.
  return std::string(line.substr(end + 1));
}

}  // namespace

ScriptRunner::Result ScriptRunner::Run(std::istream& script) const {
  std::string line;
  int number = 0;
  while (std::getline(script, line)) {
    // Skipped lines count too, so the number in a message matches the line in the script.
    ++number;
    auto words = SplitWords(line);
    // The test is on the first word, so an indented '#' also starts a comment.
    if (words.empty() || words.front().starts_with('#')) continue;
    const std::string name = words.front();
    words.erase(words.begin());
    // Handled before either map is searched, so a registered command named "quit" would not be
    // reached.
    if (name == "quit") {
      if (!words.empty()) return {false, false, "line " + std::to_string(number) + ": quit takes no arguments"};
      return {true, true, {}};
    }
    std::string error;
    if (auto lineIt = lineCommands_.find(name); lineIt != lineCommands_.end()) {
      error = lineIt->second(RestOfLine(line));
    } else if (auto it = commands_.find(name); it != commands_.end()) {
      error = it->second(words);
    } else {
      return {false, false, "line " + std::to_string(number) + ": unknown command \"" + name + "\""};
    }
    // The error is looked at before the end condition: a command that fails while the game is
    // quitting still fails the script.
    if (!error.empty()) return {false, false, "line " + std::to_string(number) + ": " + name + ": " + error};
    if (endWhen_ && endWhen_()) return {true, true, {}};
  }
  // The script ran out of lines. It succeeded, but quit stays false so that the caller can tell
  // this from a script that ended the run.
  return {true, false, {}};
}

namespace {

constexpr double kCommandFrame = 1.0 / 60.0;

std::string JoinWords(const std::vector<std::string>& words) {
  std::string joined;
  for (const auto& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  return joined;
}

// Why a node that is not active in the hierarchy is so: itself, or the nearest inactive ancestor.
std::string InactiveReason(const Engine::Node& node) {
  if (!node.ActiveSelf()) return "\"" + node.Path() + "\" is inactive";
  for (const Engine::Node* up = node.Parent(); up != nullptr; up = up->Parent()) {
    if (!up->ActiveSelf()) return "\"" + node.Path() + "\" is inactive: its ancestor \"" + up->Path() + "\" is inactive";
  }
  // Fallback for when neither the node nor an ancestor reports itself as switched off.
  return "\"" + node.Path() + "\" is inactive";
}

// Strict: a node is not its own ancestor, and a null node has none.
bool IsAncestorOf(const Engine::Node* ancestor, const Engine::Node* node) {
  for (const Engine::Node* up = node != nullptr ? node->Parent() : nullptr; up != nullptr; up = up->Parent()) {
    if (up == ancestor) return true;
  }
  return false;
}

// Unlike IsAncestorOf, this counts the root as part of its own subtree.
bool InSubtree(const Engine::Node* node, const Engine::Node* root) { return node == root || IsAncestorOf(root, node); }

// Where a tap on the node lands: the centre of its world rectangle; none without a rectangle.
std::optional<Engine::Vector2> TapPoint(const Engine::Node& node) {
  const auto* rect = node.GetComponent<Engine::UI::RectTransform>();
  if (rect == nullptr) return std::nullopt;
  return rect->WorldRect().Center();
}

// Why a tap at the point does not reach a label, or none: the topmost hit there is in the
// label's subtree or is a node the label sits on (its button, when the label itself takes no
// hits). A label under something else is covered; where nothing takes the hit, the event
// system explains why the label does not.
std::optional<std::string> WhyLabelNotTappable(Engine::Host& host, const Engine::Node& label, Engine::Vector2 point) {
  const auto hits = host.Events().RaycastAll(point);
  if (hits.empty()) {
    auto reason = host.Events().WhyNotHit(&label, point);
    return reason ? reason : std::optional<std::string>("nothing takes a hit there");
  }
  const Engine::Node* topmost = hits.front().node;
  // The second test lets a caption on a button pass: if the hit is on "Menu/Play" and the label is
  // "Menu/Play/Caption", the button is an ancestor and gets the tap. Any ancestor counts, near or
  // far.
  if (InSubtree(topmost, &label) || IsAncestorOf(topmost, &label)) return std::nullopt;
  return fmt::format("'{}' is covered at ({:g}, {:g}) by '{}'", label.Path(), point.x, point.y,
                     topmost != nullptr ? topmost->Path() : std::string("?"));
}

void TapAt(Engine::Host& host, Engine::Vector2 point) {
  host.Events().Tap(point);
  host.Step(kCommandFrame);
}

// The tap is sent only after each check has passed. Inactivity is tested ahead of the hit test so
// that the message can name the inactive ancestor.
std::string TapPath(Engine::Host& host, const std::string& path) {
  Engine::Node* node = host.Find(path);
  if (node == nullptr) return "no node at \"" + path + "\"";
  if (!node->ActiveInHierarchy()) return InactiveReason(*node);
  const auto point = TapPoint(*node);
  if (!point) return "\"" + path + "\" has no rectangle on the screen";
  if (auto reason = host.Events().WhyNotHit(node, *point)) return "cannot tap \"" + path + "\": " + *reason;
  TapAt(host, *point);
  return {};
}

// Collects the matching labels in depth-first order, then tries them from last to first and taps
// the first one that a tap reaches. With matches A, B and C it tries C, then B, then A; if only A
// is reachable, A is tapped. If none is, the message gives C's reason, as C is the topmost.
std::string TapText(Engine::Host& host, const std::string& text) {
  // Depth-first over the active nodes: later ones are drawn over earlier ones.
  std::vector<Engine::Node*> labelled;
  for (Engine::UI::Text* label : host.SceneRoot().GetComponentsInChildren<Engine::UI::Text>(false)) {
    // An active node can still carry a disabled label, which must not match. The text has to be
    // equal as a whole, not just contain the words.
    if (label->Enabled() && label->GetText() == text) labelled.push_back(label->GetNode());
  }
  if (labelled.empty()) return "no active node shows the text \"" + text + "\"";
  std::optional<std::string> topmostReason;
  for (auto it = labelled.rbegin(); it != labelled.rend(); ++it) {
    Engine::Node* node = *it;
    const auto point = TapPoint(*node);
    std::optional<std::string> reason;
    if (!point) {
      reason = "\"" + node->Path() + "\" has no rectangle on the screen";
    } else {
      reason = WhyLabelNotTappable(host, *node, *point);
      if (!reason) {
        TapAt(host, *point);
        return {};
      }
    }
    if (!topmostReason) topmostReason = reason;
  }
  // The reason is set by now: the list is not empty, and each pass that does not return leaves
  // one.
  return "no node showing \"" + text + "\" can be tapped: " + *topmostReason;
}

// Calls itself for each child, so the JSON nests as the scene does. The early return for an
// inactive node leaves its whole subtree out. The ordered JSON type keeps the keys in the order
// they are added here.
nlohmann::ordered_json DescribeNode(const Engine::Node& node) {
  nlohmann::ordered_json entry;
  entry["name"] = node.Name();
  entry["path"] = node.Path();
  entry["active"] = node.ActiveInHierarchy();
  if (!node.ActiveInHierarchy()) return entry;
  if (const auto* rect = node.GetComponent<Engine::UI::RectTransform>()) {
    const Engine::Rect world = rect->WorldRect();
    // The JSON library turns a list of pairs that each start with a string into an object, not an
    // array.
    entry["rect"] = {{"x", world.x}, {"y", world.y}, {"width", world.width}, {"height", world.height}};
  }
  if (const auto* label = node.GetComponent<Engine::UI::Text>()) entry["text"] = label->GetText();
  auto children = nlohmann::ordered_json::array();
  for (const Engine::Node* child : node.Children()) {
    // A node marked for destruction can still be among its parent's children, so it is filtered
    // out here, as Dump does for the top nodes.
    if (!child->DestroyRequested()) children.push_back(DescribeNode(*child));
  }
  entry["children"] = std::move(children);
  return entry;
}

std::string Dump(Engine::Host& host, const std::string& file) {
  auto nodes = nlohmann::ordered_json::array();
  for (const Engine::Node* top : host.SceneRoot().Children()) {
    if (!top->DestroyRequested()) nodes.push_back(DescribeNode(*top));
  }
  nlohmann::ordered_json tree;
  tree["nodes"] = std::move(nodes);

  // Opening empties an existing file at once, so the whole tree is built beforehand.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return "cannot write \"" + file + "\": " + std::strerror(errno);
  out << tree.dump(2) << '\n';
  // Closing flushes what is still buffered, so a full disk may show only in the check that
  // follows.
  out.close();
  if (!out) return "cannot write \"" + file + "\": the write failed";
  return {};
}

}  // namespace

void RegisterUiCommands(ScriptRunner& runner, Engine::Host& host) {
  runner.Register("tap", [&host](const std::vector<std::string>& args) -> std::string {
    if (args.empty()) return "expected the path of a node";
    return TapPath(host, JoinWords(args));
  });
  runner.Register("tap-text", [&host](const std::vector<std::string>& args) -> std::string {
    if (args.empty()) return "expected the text of a label";
    return TapText(host, JoinWords(args));
  });
  runner.Register("back", [&host](const std::vector<std::string>& args) -> std::string {
    if (!args.empty()) return "back takes no arguments";
    // The key goes in before the step, so that the stepped frame is the one that can react to it.
    Engine::Input::PressKey(Engine::Key::Escape);
    host.Step(kCommandFrame);
    return {};
  });
  // A line command, because an ordinary one gets separate words and would lose runs of spaces in
  // the typed text.
  runner.RegisterLine("type", [&host](const std::string& text) -> std::string {
    if (text.empty()) return "expected the text to type";
    Engine::UI::InputField* field = Engine::UI::InputField::Focused();
    if (field == nullptr) return "no text field is focused; tap one first";
    field->InsertText(text);
    host.Step(kCommandFrame);
    return {};
  });
  // Steps no frame, so the file shows the scene as the last command left it. Arguments are split
  // at spaces, so a file name containing one is refused.
  runner.Register("dump", [&host](const std::vector<std::string>& args) -> std::string {
    if (args.size() != 1) return "expected one argument, the file to write";
    return Dump(host, args[0]);
  });
}

}  // namespace App
