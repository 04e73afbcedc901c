// The frame around the current thumbnail.
#pragma once

#include "picture_box.h"

namespace tovi {

// The yellow one-pixel frame around the current thumbnail; its inside stays clear but it takes
// the presses inside its rectangle.
class SelectionFrame : public PictureBox {
public:
    using PictureBox::PictureBox;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace tovi
