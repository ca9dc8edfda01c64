#pragma once

// Steps through the item list a browser shows, for a viewer that shows one item at a time.
// Every step selects the item in the browser's list and makes it the current item; a step
// that cannot move changes nothing.
class ItemStepper
{
public:
    virtual ~ItemStepper() = default;

    // False, at the end (the start) of the list.
    virtual bool selectNextItem() = 0;
    virtual bool selectPreviousItem() = 0;
    // After the last item comes the first again; false only when the list is empty.
    virtual bool selectNextItemRound() = 0;
};
