// The tooltips of the transducer editor.
#pragma once

class TfrmACH;

void SetEditorTips(TfrmACH& editor);
