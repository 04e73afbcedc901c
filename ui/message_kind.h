// The two kinds of modal message: the dialogs that ask for one and the program that shows it.
#pragma once

namespace tovi {

enum class MessageKind { Error, Information };

}  // namespace tovi
