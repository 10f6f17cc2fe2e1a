#pragma once

namespace Engine {
class Node;
}

namespace Fenra {

class RivaZezEruverezurButton;

// The race entry button "RivaZezEruverezurButton" on the home page, between the title and the Main
// mode button, hidden until its Show: a gold face that takes the tap, the perfect-answer icon, the
// state label "Timer", the place "Rank" (its label "Rank/Label" over one badge per place,
// "Rank/Place1" to "Rank/Place5") and, above the face, the level-requirement bubble
// "LevelRequirement" with its label "LevelRequirement/Label". Null (logged) without a parent.
RivaZezEruverezurButton* BuildRivaZezEruverezurButton(Engine::Node* parent);

}  // namespace Fenra
