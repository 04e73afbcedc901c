// Labels as the windows place them: at a fixed rectangle, in one font and one colour.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QRect>

#include <type_traits>

namespace tovi {

// A label at geometry in font, its text in colour, top-aligned and aligned as align says. A
// QLabel shows its text as plain text, never as markup.
template <typename Label = QLabel>
Label* MakeLabel(QWidget* parent, const QRect& geometry, const QFont& font, const QColor& colour,
                 Qt::Alignment align = Qt::AlignLeft) {
    auto* label = new Label(parent);
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(align | Qt::AlignTop);
    if constexpr (std::is_same_v<Label, QLabel>) label->setTextFormat(Qt::PlainText);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
    return label;
}

// The background and the text of w, in fields as on labels.
void SetColours(QWidget* w, const QColor& background, const QColor& text);

}  // namespace tovi
