// Placeholder bodies until the tagging dialogue is written.
#include "view/retrieval/tagging.h"

namespace view {

void MARKMODE(ViewState&, const textbase::Term&, textbase::DOCLINE, const PageBuffer&) {}
void SCREENWRITE(ViewState&, const textbase::Term&, textbase::DOCLINE, const PageBuffer&) {}
void ANNOTATE(ViewState&, const textbase::Term&, textbase::DOCLINE) {}

}  // namespace view
