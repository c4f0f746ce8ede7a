// Whether the program's standard input is a terminal, where a person can
// answer a question.
#pragma once

bool input_is_terminal();
