#include "kestrel/gui/resources.h"

#include "kestrel/gui/icons.h"

QString load_string(int id) { return QString::fromLatin1(editor_string(id)); }

fw::frame_resources main_frame_resources() {
  fw::frame_resources resources;
  resources.menu = main_menu();
  resources.accelerators = main_accelerators();
  resources.toolbar = toolbar_buttons();
  resources.toolbar_button = QSize(TOOLBAR_BUTTON_WIDTH, TOOLBAR_BUTTON_HEIGHT);
  resources.toolbar_icon = toolbar_icon;
  resources.string = load_string;
  resources.idle_text_id = IDS_IDLE_MESSAGE;
  resources.help_text = QString::fromLatin1(help_text());
  return resources;
}
