#pragma once
// The library's consent event: the sender, and Allow passed by reference, which a handler clears
// to refuse (collapsing a panel, leaving an edit).

#include <functional>

class QObject;

using TExpandEvent = std::function<void(QObject* sender, bool& allow)>;
