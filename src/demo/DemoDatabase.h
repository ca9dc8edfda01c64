#pragma once

class Library;
struct DemoCatalogue;

// Fills a freshly created library database with the demo catalogue.
namespace DemoDatabase {

// One transaction: either the whole catalogue is stored or the error is thrown.
void insert(const Library &library, const DemoCatalogue &catalogue);

} // namespace DemoDatabase
