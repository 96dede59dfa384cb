/*
 * Brings the label in front of its siblings each time it is enabled and writes amounts as plain
 * decimal digits.
 */
#include "game/board/AmountShowScript.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace hv {

void AmountShowScript::OnEnable() { gameObject()->SetAsLastSibling(); }

void AmountShowScript::ShowAmountData(int Amount) {
    if (Text* t = AmountShowText.get()) t->text = std::to_string(Amount);
}

}  // namespace hv
