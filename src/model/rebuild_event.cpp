/*
 * Delivers a pending counted signal once and clears the count.
 */
#include "model/rebuild_event.h"

void TGR32_RebuildEvent::DoRebuild() {
  if (!FEnable || FCount <= 0) return;
  FCount = 0;
  if (FEvent) FEvent(this);
}
