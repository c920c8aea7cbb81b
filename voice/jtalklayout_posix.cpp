#include "voice/jtalk.h"

namespace voice::jtalk {

Layout systemLayout() {
    return debianLayout(QStringLiteral("/"));
}

}  // namespace voice::jtalk
