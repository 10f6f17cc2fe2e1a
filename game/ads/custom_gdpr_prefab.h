#pragma once

namespace Engine {
class Node;
}

namespace FenraStudio::FenraLibs::GDPR {

class CustomGdpr;

// The custom consent panel, hidden until the consent manager opens it: "CustomGdpr/Popup/Panel"
// with the header ("Title"), the sentence ("Description"), the do-not-sell row ("DoNotSell", its
// label "Label" and the place of its switch "Switch") and "AcceptButton". Null without a parent.
CustomGdpr* BuildCustomGdpr(Engine::Node* parent);

}  // namespace FenraStudio::FenraLibs::GDPR
