// cEditorLink: the way graphics sends a tagged message to the external editor; the engine implements it.
#pragma once

class cEditorLink
{
public:
    virtual ~cEditorLink() = default;

    // Sends count bytes under the tag; nothing happens when no editor listens.
    virtual void SendToEditor(const char* tag, const void* bytes, int count) = 0;
};
