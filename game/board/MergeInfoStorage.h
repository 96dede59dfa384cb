#pragma once
// The storage stacks of an item view: the count kept under the product's name, written
// and flushed with the frame that changes it, and the stand-in copy that takes the storage
// cell again when an item leaves a stack that still holds more. Every change raises the
// board manager's storage change count, so a release can tell it touched storage and
// commit the cells with the counts. It holds nothing of its own.
namespace hv {

class MergeInfo;

class MergeInfoStorage {
public:
    // One more of the item's product in storage.
    static void AddToStack(MergeInfo& item);
    // One fewer; when some remain and the cell the item came from is free, a copy of the
    // item stands in it again.
    static void TakeFromStack(MergeInfo& item);
};

}  // namespace hv
