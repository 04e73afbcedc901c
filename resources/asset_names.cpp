// Resource paths of a board picture.
#include "asset_names.h"

namespace tovi::assets {

std::string BoardPicture(int board) {
    return ":/jpeg/Form" + std::to_string(board);
}

std::string BoardPicture2x(int board) {
    return BoardPicture(board) + "@2x";
}

}  // namespace tovi::assets
