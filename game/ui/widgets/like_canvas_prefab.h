#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class LikeCanvas;

// Builds the answer report form "LikeCanvas" under parent and returns it, hidden: a panel titled
// "Report a problem" with a scrolled list "Answers/Content" of nine answer rows ("Row1".."Row9":
// the answer "Word", the report mark "HasReport", and the seven reason toggles under "Reasons"
// while the row is open), the comment field "Comment", and the buttons "CloseButton" and
// "SubmitButton" (Passive until something is reported). Null (logged) without a parent.
LikeCanvas* BuildLikeCanvas(Engine::Node* parent);

}  // namespace Fenra
