#include "setup/uninstal/gui/uninstal_window.h"

#include <QApplication>

#include "framework/message_boxes.h"

uninstal_window::uninstal_window(int& argc, char** argv, const std::string& caption)
    : application_(std::make_unique<QApplication>(argc, argv)) {
  fw::install_message_boxes(caption);
}

uninstal_window::~uninstal_window() = default;
