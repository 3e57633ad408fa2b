#include "konta/OB_W2KBiz.h"

namespace konta {

// A stream that refuses the handler (it is open) raises here, and the new-expression
// frees the handler.
OB_W2KBiz::OB_W2KBiz(mng::StreamDB* stream) { stream->setEventsHandler(this, true); }

}  // namespace konta
