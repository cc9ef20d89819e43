/*
 * Shows and hides the page through its active flag; IsOpen also answers false when no page is set.
 */
#include "game/settings/how_to_play.h"

#include "platform/scene/field_visitor.h"

void HowToPlay::Open() { _page->SetActive(true); }

void HowToPlay::Close() { _page->SetActive(false); }

bool HowToPlay::IsOpen() const { return _page && _page->ActiveSelf(); }

void HowToPlay::VisitFields(platform::FieldVisitor& v) { v("_page", _page); }
