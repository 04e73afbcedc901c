// Resource path of a board picture.
#include "asset_names.h"

namespace tovi::assets {

std::string BoardPicture(int board) {
    return ":/jpeg/Form" + std::to_string(board);
}

}  // namespace tovi::assets
