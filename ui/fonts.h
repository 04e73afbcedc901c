// The one typeface of the program's windows, at the pixel sizes they ask for.
#pragma once

#include <QFont>

namespace tovi {

// Liberation Sans at pixels, its weight left to the widget it goes to.
QFont SansFont(int pixels);

// Liberation Sans at pixels, bold or explicitly not.
QFont SansFont(int pixels, bool bold);

}  // namespace tovi
