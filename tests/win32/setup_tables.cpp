// The setup's page tables for the dialog test, in a file of their own: its
// ids (IDC_STATIC among them) are names the Windows headers may also take.
#include "setup/resources/setup_resources.h"

namespace setup_tables {

const fw::dialog_template& page(int id) { return page_template(id); }

}  // namespace setup_tables
