// The program's own pictures (bmps/ in the source tree, drawn by
// scripts/render-pictures): where a screen finds one, whether the program
// runs from the build tree or installed.
#pragma once

#include <QString>

namespace screens {

// The path of bmps/`name`, looked for beside the program, in the installed
// data folder (share/zoppavarno beside the program's bin folder), in the
// current folder and in the source tree; empty when none has it.
QString dataPicture(const QString& name);

}  // namespace screens
