#pragma once

class QBoxLayout;
class QPushButton;
class QWidget;

namespace extras {

// A window of the extras closes as a dialog does: Esc closes it, and so does the 閉じる button
// put at the foot of its layout.
QPushButton* closesLikeADialog(QWidget* window, QBoxLayout* layout);

}  // namespace extras
