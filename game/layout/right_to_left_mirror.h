#pragma once
// RightToLeftMirror: in a right-to-left language, mirrors the row it sits on
// at start: its children swap sides (anchors, pivots and offsets flip about
// the middle), left-aligned texts align right and horizontal fills grow from
// the right. A left-to-right language leaves everything as authored.
// Scene field: _deep (mirror the whole subtree, not only the direct children).
#include "platform/core/component.h"

namespace platform {
class Transform;
}

class RightToLeftMirror : public platform::Component {
public:
    // Mirrors now, whatever the language (Awake calls it for right-to-left ones).
    void Mirror();

    void Awake() override;
    void VisitFields(platform::FieldVisitor& v) override;

private:
    void MirrorChildren(platform::Transform& parent);

    bool _deep = false;
    bool _mirrored = false;
};
